/*
 * Looks each number up in the shared settings at every call and keeps no copy here.
 */
#include "Tool/ServicePhones.h"

#include "base/Settings.h"

std::string ServicePhones::customerService() { return base::Settings::shared().string("CustomerServicePhone"); }

std::string ServicePhones::administrator() { return base::Settings::shared().string("AdministratorPhone"); }

std::string ServicePhones::phoneDoctorService() {
  return base::Settings::shared().string("PhoneDoctorServicePhone");
}
