#pragma once
// What other subsystems may open of My page: the tab's root and the doctor's resources, the
// profile a new doctor fills in, the profile editor, and the pickers and editors the certification shares with
// the profile.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Account/PersonalInfo.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace MineScreens {

// Empties the caches the settings' cleaner empties (the pictures, the lists kept for offline
// use): what was fetched for one doctor is not shown to the next. Whether they were emptied.
bool clearCaches();
// The My page tab's root.
std::shared_ptr<ui::ViewController> mineTab();
// The doctor's resources.
std::shared_ptr<ui::ViewController> mySources();
// The profile editor for the record `info`, showing `icon` as the doctor's photo.
std::shared_ptr<ui::ViewController> profileEditor(const PersonalInfo& info, std::shared_ptr<const ui::Image> icon);
// The profile a newly registered doctor fills in.
std::shared_ptr<ui::ViewController> registerProfile();
// How the profile writes the two levels of an office: "first--second", or the one that is set.
std::string joinedOffices(const std::string& first, const std::string& second);

// The pickers and editors of the certification; each tells its choice back once.
using Named = std::function<void(const std::string& name, int id)>;
using Text = std::function<void(const std::string& text)>;
using Offices = std::function<void(const std::string& oneName, const std::string& twoName, int oneID, int twoID)>;
using Urls = std::function<void(const std::vector<std::string>& urls)>;

// The professions, titled `title`.
std::shared_ptr<ui::ViewController> certifyProfessPicker(const std::string& title, Named chosen);
// The jobs of the profession `professId`, titled `title`.
std::shared_ptr<ui::ViewController> certifyJobPicker(const std::string& title, int professId, Named chosen);
// The provinces, their cities and hospitals, down to a hospital.
std::shared_ptr<ui::ViewController> certifyHospitalPicker(const std::string& hospitalFlag, Text chosen);
// The two levels of offices, starting from the ones chosen before.
std::shared_ptr<ui::ViewController> certifyOfficePicker(const std::string& title, int oneID, const std::string& oneName,
                                                        const std::string& twoName, Offices chosen);
// The brief (`brief`) or the honours editor, holding `text`.
std::shared_ptr<ui::ViewController> certifyTextEditor(const std::string& title, const std::string& text, bool brief,
                                                      Text written);
// The specialities of the office `oneID`/`twoID`.
std::shared_ptr<ui::ViewController> specialityPicker(const std::string& title, int oneID, int twoID, Text chosen);
// The doctor's style pictures.
std::shared_ptr<ui::ViewController> stylePicker(const std::string& title, Urls chosen);

// The points recharge, "积分充值" (the literature download's recharge link).
std::shared_ptr<ui::ViewController> scoreChange();

}  // namespace MineScreens
