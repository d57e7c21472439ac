#pragma once
// What other subsystems may open of the patients: the patients' list, adding a patient, a
// patient's page and the choice of a patient's group; with the patient and the group that
// cross with them, and the group moves a chat's drawer makes.

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "Patients/PatientGroupModel.h"
#include "Patients/PatientModel.h"
#include "Tool/ApiAnswer.h"

namespace ui {
class ViewController;
}

namespace PatientsScreens {

// The doctor's patients.
std::shared_ptr<ui::ViewController> managePatients();
// The ways to add a patient.
std::shared_ptr<ui::ViewController> addPatients();
// The page of the patient `model`.
std::shared_ptr<ui::ViewController> patientInfo(PatientModel model);
// The doctor's groups with `selectedGroupId` marked; `chosen` gets the group tapped.
std::shared_ptr<ui::ViewController> updateGroup(const std::string& selectedGroupId,
                                                std::function<void(const PatientGroupModel& group)> chosen);

// The id of the group the patient `uid` is in.
void loadGroupOf(const std::string& uid, ApiDone<std::string> done);
// Moves the patient `uid` from the group `oldGroupId` to `newGroupId`.
void moveToGroup(const std::string& uid, const std::string& oldGroupId, const std::string& newGroupId,
                 ApiDone<std::monostate> done);

}  // namespace PatientsScreens
