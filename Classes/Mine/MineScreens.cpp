/*
 * Creates the profile area's screens for the rest of the program and hands them out as plain
 * ui::ViewController pointers, so that callers need not know the concrete classes. A function
 * makes its controller through AllocDeallocViewController, sets the title, flag, starting values
 * and callback it needs, and returns it. The set-up has to be finished before the return, because
 * the base pointer no longer offers those setters. clearCaches and joinedOffices pass straight
 * through to the classes that do the work.
 */
#include "Mine/MineScreens.h"

#include "Mine/CacheClearer.h"
#include "Mine/MineViewController.h"
#include "Mine/MySourceController.h"
#include "Mine/OfficeViewController.h"
#include "Mine/OutstandingController.h"
#include "Mine/PersonalProfileController.h"
#include "Mine/PersonalStyleController.h"
#include "Mine/ProfessController.h"
#include "Mine/ProfileViewController.h"
#include "Mine/ProvinceViewController.h"
#include "Mine/ScoreChangeController.h"
#include "Tool/AllocDeallocViewController.h"

namespace MineScreens {

bool clearCaches() { return CacheClearer::clear(); }

std::shared_ptr<ui::ViewController> mineTab() { return AllocDeallocViewController::create<MineViewController>(); }

std::shared_ptr<ui::ViewController> mySources() { return AllocDeallocViewController::create<MySourceController>(); }

std::shared_ptr<ui::ViewController> profileEditor(const PersonalInfo& info, std::shared_ptr<const ui::Image> icon) {
  auto profile = AllocDeallocViewController::create<ProfileViewController>();
  profile->setPersonalInfo(info);
  profile->setIcon(std::move(icon));
  return profile;
}

std::shared_ptr<ui::ViewController> registerProfile() {
  auto profile = AllocDeallocViewController::create<ProfileViewController>();
  // The same controller as in profileEditor, but with the flag in place of a record and an icon;
  // neither of those is set here.
  profile->setFlag(ProfileViewController::kRegisterFlag);
  return profile;
}

std::string joinedOffices(const std::string& first, const std::string& second) {
  return ProfileViewController::joined(first, second);
}

std::shared_ptr<ui::ViewController> certifyProfessPicker(const std::string& title, Named chosen) {
  auto picker = AllocDeallocViewController::create<ProfessController>();
  picker->setTitle(title);
  // certifyJobPicker uses this controller too, and the flag tells the two uses apart.
  picker->setFlag(ProfessController::kCertifyOneFlag);
  picker->setResumeBlockName(std::move(chosen));
  return picker;
}

std::shared_ptr<ui::ViewController> certifyJobPicker(const std::string& title, int professId, Named chosen) {
  auto picker = AllocDeallocViewController::create<ProfessController>();
  picker->setTitle(title);
  picker->setFlag(ProfessController::kCertifyTwoFlag);
  // This second use also needs the id, which certifyProfessPicker does not set.
  picker->setProfessId(professId);
  picker->setResumeBlockName(std::move(chosen));
  return picker;
}

std::shared_ptr<ui::ViewController> certifyHospitalPicker(const std::string& hospitalFlag, Text chosen) {
  auto picker = AllocDeallocViewController::create<ProvinceViewController>();
  picker->setFlag(ProvinceViewController::kCertifyHospitalFlag);
  // Two different flags are set: the one above fixes the controller's mode, while this one is the
  // caller's own value, passed on unchanged. No title is given here, unlike in the other certify
  // screens.
  picker->setHospitalFlag(hospitalFlag);
  picker->setResumeBlock2(std::move(chosen));
  return picker;
}

std::shared_ptr<ui::ViewController> certifyOfficePicker(const std::string& title, int oneID, const std::string& oneName,
                                                        const std::string& twoName, Offices chosen) {
  auto picker = AllocDeallocViewController::create<OfficeViewController>();
  picker->setTitle(title);
  picker->setFlag(OfficeViewController::kCertifyFlag);
  // The first office comes with id and name, the second by name alone. Both names are strings, so
  // arguments in the wrong order would still compile.
  picker->setOfficeOneID(oneID);
  picker->setOfficeOneName(oneName);
  picker->setOfficeTwoName(twoName);
  picker->setResumeBlock2(std::move(chosen));
  return picker;
}

std::shared_ptr<ui::ViewController> certifyTextEditor(const std::string& title, const std::string& text, bool brief,
                                                      Text written) {
  auto editor = AllocDeallocViewController::create<PersonalProfileController>();
  editor->setTitle(title);
  editor->setProfile(text);
  // One editor serves two texts: `brief` true selects the profile flag, false the honour flag. The
  // text to start from and the callback are set the same way for both.
  editor->setFlag(brief ? PersonalProfileController::kCertifyProfileFlag : PersonalProfileController::kHonourFlag);
  editor->setResumeBlock(std::move(written));
  return editor;
}

std::shared_ptr<ui::ViewController> specialityPicker(const std::string& title, int oneID, int twoID, Text chosen) {
  auto picker = AllocDeallocViewController::create<OutstandingController>();
  picker->setTitle(title);
  // Both ids are plain integers, so the compiler does not notice if a caller swaps them.
  picker->setOfficeOneID(oneID);
  picker->setOfficeTwoID(twoID);
  picker->setResumeBlock(std::move(chosen));
  return picker;
}

std::shared_ptr<ui::ViewController> stylePicker(const std::string& title, Urls chosen) {
  auto picker = AllocDeallocViewController::create<PersonalStyleController>();
  picker->setTitle(title);
  picker->setResume(std::move(chosen));
  return picker;
}

// The points recharge (the literature download's recharge link).
std::shared_ptr<ui::ViewController> scoreChange() { return AllocDeallocViewController::create<ScoreChangeController>(); }

}  // namespace MineScreens
