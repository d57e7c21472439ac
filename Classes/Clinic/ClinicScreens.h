#pragma once
// What other subsystems may open of the clinic: the services tab's root, My clinic, a
// banner's web page and the appointment-slot picker of a chat; with the clinic's state and
// its hours, which a chat reads.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/ClinicServiceState.h"
#include "Clinic/ClinicTime.h"
#include "Clinic/TopImageModel.h"
#include "Tool/ApiAnswer.h"
#include "base/Date.h"

namespace ui {
class ViewController;
}

namespace ClinicScreens {

// The services tab's root.
std::shared_ptr<ui::ViewController> newServiceTab();
// Dismisses the services tab's pending alert without acting on it (the doctor is being signed out).
void removeAlertView(const std::shared_ptr<ui::ViewController>& tab);
// My clinic: the doctor's services and their states.
std::shared_ptr<ui::ViewController> myClinic();
// The web page of a banner or a shared address.
std::shared_ptr<ui::ViewController> topImageInfo(TopImageModel model);
// The appointment slots of the coming week; `chosen` gets the slot's date and its text ("周五下午").
std::shared_ptr<ui::ViewController> reservationPicker(std::function<void(base::Date time, const std::string& text)> chosen);

// The doctor's clinic services and their states, as the server has them.
void loadServiceState(ApiDone<std::optional<ClinicServiceState>> done);
// The doctor's clinic hours.
void loadClinicTimes(ApiDone<std::vector<ClinicTime>> done);

}  // namespace ClinicScreens
