#pragma once
// The telephone numbers that the application's messages give the doctor to call: values of
// the deployment, read from the settings ("" when a setting is missing).

#include <string>

namespace ServicePhones {

// The customer service ("CustomerServicePhone").
std::string customerService();
// The administrator who reviews the doctors' documents ("AdministratorPhone").
std::string administrator();
// The phone-doctor service ("PhoneDoctorServicePhone").
std::string phoneDoctorService();

}  // namespace ServicePhones
