/*
 * Hands out clinic pages as plain ui::ViewController pointers and forwards data requests to
 * ClinicApi, so callers need not know the concrete classes. Each page function creates a new page
 * on every call.
 */
#include "Clinic/ClinicScreens.h"

#include "Clinic/ChatPlusViewController.h"
#include "Clinic/ClinicApi.h"
#include "Clinic/MyClinicViewController.h"
#include "Clinic/NewServiceViewController.h"
#include "Clinic/TopImageInfoViewController.h"
#include "Tool/AllocDeallocViewController.h"

namespace ClinicScreens {

std::shared_ptr<ui::ViewController> newServiceTab() {
  return AllocDeallocViewController::create<NewServiceViewController>();
}

// The cast recovers the concrete tab; a null pointer or another kind of controller is ignored.
void removeAlertView(const std::shared_ptr<ui::ViewController>& tab) {
  if (auto services = std::dynamic_pointer_cast<NewServiceViewController>(tab)) services->removeAlertView();
}

std::shared_ptr<ui::ViewController> myClinic() { return AllocDeallocViewController::create<MyClinicViewController>(); }

std::shared_ptr<ui::ViewController> topImageInfo(TopImageModel model) {
  auto page = AllocDeallocViewController::create<TopImageInfoViewController>();
  // The model is set before the page is returned, so the caller never holds one without it.
  page->setModel(std::move(model));
  return page;
}

std::shared_ptr<ui::ViewController> reservationPicker(std::function<void(base::Date time, const std::string& text)> chosen) {
  auto picker = AllocDeallocViewController::create<ChatPlusViewController>();
  // The wrapper reduces the picker's slot to a date and text. Testing `chosen` inside it lets a
  // caller pass an empty function, which would otherwise throw when called.
  picker->setBackString([chosen = std::move(chosen)](const ChatPlusViewController::Slot& slot) {
    if (chosen) chosen(slot.time, slot.str);
  });
  return picker;
}

void loadServiceState(ApiDone<std::optional<ClinicServiceState>> done) {
  ClinicApi::serviceState(ClinicApi::Method::Get, std::move(done));
}

void loadClinicTimes(ApiDone<std::vector<ClinicTime>> done) { ClinicApi::clinicTimes(std::move(done)); }

}  // namespace ClinicScreens
