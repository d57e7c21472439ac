/*
 * Builds the patients' pages for callers that see them only as plain view controllers, and passes
 * the group requests on to PatientsApi. A page is handed back with its values set but not shown,
 * so showing it is up to the caller.
 */
#include "Patients/PatientsScreens.h"

#include "Patients/AddPatientsViewController.h"
#include "Patients/ManagePatientsViewController.h"
#include "Patients/PatientInfoViewController.h"
#include "Patients/PatientsApi.h"
#include "Patients/UpdateGroupViewController.h"
#include "Tool/AllocDeallocViewController.h"

namespace PatientsScreens {

std::shared_ptr<ui::ViewController> managePatients() {
  return AllocDeallocViewController::create<ManagePatientsViewController>();
}

std::shared_ptr<ui::ViewController> addPatients() {
  return AllocDeallocViewController::create<AddPatientsViewController>();
}

std::shared_ptr<ui::ViewController> patientInfo(PatientModel model) {
  auto page = AllocDeallocViewController::create<PatientInfoViewController>();
  page->setModel(std::move(model));
  return page;
}

std::shared_ptr<ui::ViewController> updateGroup(const std::string& selectedGroupId,
                                                std::function<void(const PatientGroupModel& group)> chosen) {
  auto groups = AllocDeallocViewController::create<UpdateGroupViewController>();
  groups->setSelectedGroupId(selectedGroupId);
  groups->setBackModel(std::move(chosen));
  return groups;
}

// The type of `done` picks the patientHome() that yields just the group id, and a reply without
// one counts as refused.
void loadGroupOf(const std::string& uid, ApiDone<std::string> done) { PatientsApi::patientHome(uid, std::move(done)); }

void moveToGroup(const std::string& uid, const std::string& oldGroupId, const std::string& newGroupId,
                 ApiDone<std::monostate> done) {
  // All three ids are plain strings, so swapped groups would still compile and ask for the
  // opposite move.
  PatientsApi::groupUserEdit(uid, oldGroupId, newGroupId, std::move(done));
}

}  // namespace PatientsScreens
