/*
 * Collects the five parts of an application, each on a page of its own, and sends them together.
 * Most of the pages return their value through a callback that stores it in a member, while the
 * times page works with the date list it is given. The button under the last section checks that
 * every part is filled and then subscribes. A flag held from sending until the answer keeps a
 * second application from going out meanwhile.
 */
#include "Clinic/ReservationPlusApplyForViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/ReservationPlusTimeViewController.h"
#include "Clinic/ReservationPlusTreatmentRangeViewController.h"
#include "Clinic/SureReservationViewController.h"
#include "Tool/ScreenMessage.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

namespace clinicApplyTexts = ClinicTexts::Apply;

// The values are also indexes into kRows, so this order must match the order of the row titles.
// The last real section, 4, carries the button.
enum Section { kRange, kTimes, kWay, kVisit, kConfirm, kSectionCount };

// Takes an array of exactly two texts; a list of another length does not compile.
std::vector<std::string> options(const char* const (&list)[2]) { return {list[0], list[1]}; }

}  // namespace

ReservationPlusApplyForViewController::ReservationPlusApplyForViewController()
    : ClinicRowsViewController({std::begin(clinicApplyTexts::kRows), std::end(clinicApplyTexts::kRows)}) {}

// Empty entries are skipped, so {"", "a", "", "b"} gives "a,b". With nothing chosen the result is
// "", which the check before sending counts as incomplete.
std::string ReservationPlusApplyForViewController::detail(const std::vector<std::string>& dateArray) {
  std::string joined;
  for (const std::string& code : dateArray) {
    if (code.empty()) continue;
    if (!joined.empty()) joined += ",";
    joined += code;
  }
  return joined;
}

// The two fixed widths centre the button: 10 + 300 + 10 is 320 and 16 + 343 + 16 is 375. The match
// is exact, so a width of 376 takes the last case and gets a button 326 wide.
ui::Rect ReservationPlusApplyForViewController::applyButtonFrame(double width) {
  constexpr double kTop = 17;
  constexpr double kHeight = 44;
  if (width == 320) return {10, kTop, 300, kHeight};
  if (width == 375) return {16, kTop, 343, kHeight};
  // 414 points and any other width: 25 points each side.
  return {25, kTop, width - 50, kHeight};
}

// The width comes from the whole screen and not from a table, so the footer can be built before it
// has a parent. The action must not be empty, as calling an empty std::function throws.
std::shared_ptr<ui::View> ReservationPlusApplyForViewController::applyButtonFooter(std::function<void()> action) {
  const double width = ui::Screen::main().bounds().width();
  auto footer = ui::View::create({0, 0, width, kButtonFooterHeight});
  footer->setBackgroundColor(ui::Color::clearColor());
  auto button = ui::Button::create(ui::Button::Type::Custom, applyButtonFrame(width));
  button->setTitle(std::string(clinicApplyTexts::kButton));
  button->setTitleColor(ui::Color::whiteColor());
  button->setBackgroundImage(ui::Image::named(clinicApplyTexts::kButtonImage));
  button->addAction([action = std::move(action)](ui::Control&) { action(); }, ui::Control::TouchUpInside);
  footer->addSubview(button);
  return footer;
}

void ReservationPlusApplyForViewController::viewDidLoad() {
  ClinicRowsViewController::viewDidLoad();
  setTitle(ClinicTexts::Titles::kApplyFor);
}

// Must pick the same section as viewForFooterInSection, or the button would have no room of its
// own.
std::optional<double> ReservationPlusApplyForViewController::heightForFooterInSection(ui::TableView& table,
                                                                                      int section) {
  if (section == kSectionCount - 1) return kButtonFooterHeight;
  return ClinicRowsViewController::heightForFooterInSection(table, section);
}

std::shared_ptr<ui::View> ReservationPlusApplyForViewController::viewForFooterInSection(ui::TableView&, int section) {
  if (section != kSectionCount - 1) return nullptr;
  // Built on the first request and kept, so later requests return the same button. The page owns
  // the footer and the footer its action, so the action holds the page weakly to avoid a cycle.
  if (!buttonFooter_)
    buttonFooter_ = applyButtonFooter([weak = weakSelf<ReservationPlusApplyForViewController>()] {
      if (auto screen = weak.lock()) screen->applyForReservationPlus();
    });
  return buttonFooter_;
}

// Two pairs of sections share a page type, and a flag captured by the callback decides which
// member receives the result. The callbacks hold this page weakly, so a result that arrives after
// it is gone is dropped.
void ReservationPlusApplyForViewController::openSection(int section) {
  auto weak = weakSelf<ReservationPlusApplyForViewController>();
  switch (section) {
    case kRange:
    case kWay: {
      auto page = AllocDeallocViewController::create<ReservationPlusTreatmentRangeViewController>();
      const bool range = section == kRange;
      page->setHeadTitle(clinicApplyTexts::kRows[section]);
      // The current value goes in first, so reopening a section starts from what was entered
      // before.
      page->setDoctorRemarks(range ? treatmentRange_ : registrationWay_);
      page->setBack([weak, range](const std::string& text) {
        if (auto screen = weak.lock()) (range ? screen->treatmentRange_ : screen->registrationWay_) = text;
      });
      open(page);
      return;
    }
    case kTimes: {
      auto page = AllocDeallocViewController::create<ReservationPlusTimeViewController>();
      // There is no callback here: the page gets the pointer that applyForReservationPlus later
      // reads, so changes made in that list are included when sending.
      page->setDateArray(dateArray_);
      open(page);
      return;
    }
    case kVisit:
    case kConfirm: {
      // The visit requirement is sent as "treatlimit", the confirmation as "istrue".
      auto page = AllocDeallocViewController::create<SureReservationViewController>();
      const bool visit = section == kVisit;
      page->setHeadTitle(clinicApplyTexts::kRows[section]);
      page->setDataSource(visit ? options(clinicApplyTexts::kVisitOptions)
                                : options(clinicApplyTexts::kConfirmOptions));
      // Must choose the same member as the callback below, or one answer would be shown and the
      // other overwritten.
      page->setType(visit ? treatlimit_ : istrue_);
      page->setBack([weak, visit](const std::string& type) {
        if (auto screen = weak.lock()) (visit ? screen->treatlimit_ : screen->istrue_) = type;
      });
      open(page);
      return;
    }
    default: return;
  }
}

void ReservationPlusApplyForViewController::applyForReservationPlus() {
  // A tap while an earlier application is still waiting for its answer is ignored.
  if (applying_) return;
  // The registration way travels as plusline and the treatment range as plusRange; both are plain
  // texts, so swapping them would still compile.
  ClinicApi::Application application{.istrue = istrue_,
                                     .treatlimit = treatlimit_,
                                     .plusline = registrationWay_,
                                     .detail = detail(*dateArray_),
                                     .plusRange = treatmentRange_};
  // Checked before applying_ is set, so an incomplete attempt does not block the next tap.
  if (application.istrue.empty() || application.treatlimit.empty() || isEmpty(application.plusline) ||
      application.detail.empty() || isEmpty(application.plusRange)) {
    ScreenMessage::showMessage(clinicApplyTexts::kIncomplete);
    return;
  }
  applying_ = true;
  auto weak = weakSelf<ReservationPlusApplyForViewController>();
  ClinicApi::subscribe(application, [weak](const ApiAnswer<base::Value>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    // Cleared before the answer is judged, so the doctor can send again after a refused or failed
    // attempt.
    screen->applying_ = false;
    // A true result ends here, so the under-review page opens only for an answer this check lets
    // through.
    if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
    screen->openUnderReview();
  });
}
