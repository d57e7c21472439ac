/*
 * Collects an application for the family-doctor service and sends it. Each row opens a page that
 * edits one part: texts and fees come back through callbacks, while the fee options and the hour
 * grid are shared lists that the pages work on directly. The server's form fills the fee options
 * and decides whether the discount row opens. The button under the last section checks that the
 * five values are there, turns the grid into text and sends them, with applying_ blocking a second
 * request until the answer comes.
 */
#include "Clinic/FamilyDoctorApplyForViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/FamilyDoctorSetPriceViewController.h"
#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/QuestionAreaTimeViewController.h"
#include "Clinic/ReservationPlusApplyForViewController.h"
#include "Clinic/ReservationPlusTreatmentRangeViewController.h"
#include "Clinic/SetDiscountViewController.h"
#include "Tool/ScreenMessage.h"

namespace {

namespace familyApplyTexts = ClinicTexts::FamilyApply;

// The values index kRows, so their order has to be that of the row titles. kSectionCount stays
// last, since the button footer is placed by kSectionCount - 1.
enum Section { kWords, kSpecial, kPrice, kTimes, kDiscount, kSectionCount };

constexpr int kWordsMin = 20;
constexpr int kWordsMax = 50;
constexpr int kColumns = 4;
constexpr int kDays = 7;
constexpr const char* kRangeMark = "--";

}  // namespace

FamilyDoctorApplyForViewController::FamilyDoctorApplyForViewController()
    : ClinicRowsViewController({std::begin(familyApplyTexts::kRows), std::end(familyApplyTexts::kRows)}) {}

std::string FamilyDoctorApplyForViewController::timeText(const std::vector<std::string>& dateArray) {
  std::string result;
  // Day and period start at 1, which passes over the grid's first row and first column. With four
  // columns, day 1 period 1 is cell 5, and day 7 period 3 is cell 31, the last one read.
  for (int day = 1; day <= kDays; ++day)
    for (int period = 1; period < kColumns; ++period) {
      const auto index = static_cast<std::size_t>(day * kColumns + period);
      // A list shorter than the full grid is read as far as it goes.
      if (index >= dateArray.size()) continue;
      const std::string& cell = dateArray[index];
      const auto mark = cell.find(kRangeMark);
      // A cell without the mark holds no range and adds nothing.
      if (mark == std::string::npos) continue;
      const int begin = base::intValue(std::string_view(cell).substr(0, mark));
      // The 2 is the length of kRangeMark and has to change with it.
      const int end = base::intValue(std::string_view(cell).substr(mark + 2));
      // "8时--10时" on day 1 gives "1_8,1_9,1_10". A range whose end lies before its start gives
      // nothing.
      for (int hour = begin; hour <= end; ++hour) {
        if (!result.empty()) result += ",";
        result += std::to_string(day) + "_" + std::to_string(hour);
      }
    }
  return result;
}

void FamilyDoctorApplyForViewController::viewDidLoad() {
  ClinicRowsViewController::viewDidLoad();
  setTitle(ClinicTexts::Titles::kApplyFor);
  getFamilyDoctorData();
}

void FamilyDoctorApplyForViewController::getFamilyDoctorData() {
  auto weak = weakSelf<FamilyDoctorApplyForViewController>();
  ClinicApi::familyForm([weak](const ApiAnswer<base::Value>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    // A refused or failed answer leaves the fee lists as they were and is_discount_ at false, so
    // the discount row stays closed.
    if (ScreenMessage::showNotAccepted(answer)) return;
    const base::Value& data = answer.value();
    // In place: a price page already open shows the fees the next time a package opens.
    *screen->weekPriceArray_ = FamilyDoctorPrices::build(base::member(data, "week_price"), "");
    *screen->monthPriceArray_ = FamilyDoctorPrices::build(base::member(data, "month_price"), "");
    // The lists were just rebuilt with no choice given, so fees picked before the answer arrived
    // have to be marked again.
    FamilyDoctorPrices::mark(*screen->weekPriceArray_, screen->weekPrice_);
    FamilyDoctorPrices::mark(*screen->monthPriceArray_, screen->monthPrice_);
    screen->is_discount_ = base::boolValue(base::member(data, "is_discount"));
  });
}

std::optional<double> FamilyDoctorApplyForViewController::heightForFooterInSection(ui::TableView& table,
                                                                                   int section) {
  if (section == kSectionCount - 1) return ReservationPlusApplyForViewController::kButtonFooterHeight;
  return ClinicRowsViewController::heightForFooterInSection(table, section);
}

std::shared_ptr<ui::View> FamilyDoctorApplyForViewController::viewForFooterInSection(ui::TableView&, int section) {
  if (section != kSectionCount - 1) return nullptr;
  // Built once and kept, so that the table gets the same button each time it asks. The closure
  // holds the screen weakly, because the screen owns the footer and a strong handle would close a
  // cycle.
  if (!buttonFooter_)
    buttonFooter_ = ReservationPlusApplyForViewController::applyButtonFooter(
        [weak = weakSelf<FamilyDoctorApplyForViewController>()] {
          if (auto screen = weak.lock()) screen->applyForFamilyDoctor();
        });
  return buttonFooter_;
}

void FamilyDoctorApplyForViewController::openSection(int section) {
  auto weak = weakSelf<FamilyDoctorApplyForViewController>();
  switch (section) {
    case kWords:
    case kSpecial: {
      auto page = AllocDeallocViewController::create<ReservationPlusTreatmentRangeViewController>();
      const bool words = section == kWords;
      page->setHeadTitle(familyApplyTexts::kRows[section]);
      page->setPlaceHolder(words ? familyApplyTexts::kWordsPlaceholder : familyApplyTexts::kSpecialPlaceholder);
      page->setDoctorRemarks(words ? doctorRemarks_ : doctorSpecial_);
      // Only the message to patients gets length limits here; the diseases text shares the page
      // without them.
      if (words) {
        page->setMin(kWordsMin);
        page->setMax(kWordsMax);
      }
      // Captures the row as a bool, so one callback can write to either field, and drops the text
      // if this screen is gone.
      page->setBack([weak, words](const std::string& text) {
        if (auto screen = weak.lock()) (words ? screen->doctorRemarks_ : screen->doctorSpecial_) = text;
      });
      open(page);
      return;
    }
    case kPrice: {
      auto page = AllocDeallocViewController::create<FamilyDoctorSetPriceViewController>();
      page->setWeekPriceArray(weekPriceArray_);
      page->setMonthPriceArray(monthPriceArray_);
      // The page is told of a fee only once one has been chosen.
      if (!weekPrice_.empty()) page->setWeekStr(weekPrice_);
      if (!monthPrice_.empty()) page->setMonthStr(monthPrice_);
      page->setBack([weak](const std::string& week, const std::string& month) {
        if (auto screen = weak.lock()) {
          screen->weekPrice_ = week;
          screen->monthPrice_ = month;
        }
      });
      open(page);
      return;
    }
    case kTimes: {
      auto page = AllocDeallocViewController::create<QuestionAreaTimeViewController>();
      // Needs no callback: the page gets the same list that applyForFamilyDoctor reads later.
      page->setDateArray(dateArray_);
      open(page);
      return;
    }
    case kDiscount:
      if (!is_discount_) {
        ScreenMessage::showMessage(familyApplyTexts::kNoDiscount);
        return;
      }
      open(AllocDeallocViewController::create<SetDiscountViewController>());
      return;
    default: return;
  }
}

void FamilyDoctorApplyForViewController::applyForFamilyDoctor() {
  if (applying_) return;
  const ClinicApi::FamilyApplication application{.words = doctorRemarks_,
                                                 .time = timeText(*dateArray_),
                                                 .month = monthPrice_,
                                                 .week = weekPrice_,
                                                 .special = doctorSpecial_};
  // The time text is empty when no grid cell holds a range, so an untouched grid counts as a
  // missing value.
  if (isEmpty(application.words) || application.time.empty() || application.month.empty() ||
      application.week.empty() || isEmpty(application.special)) {
    ScreenMessage::showMessage(familyApplyTexts::kIncomplete);
    return;
  }
  // Set only after the check, so a refused form can be completed and sent again.
  applying_ = true;
  auto weak = weakSelf<FamilyDoctorApplyForViewController>();
  ClinicApi::familyApply(application, [weak](const ApiAnswer<base::Value>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    // Cleared before the answer is judged; otherwise a refusal would leave the button dead.
    screen->applying_ = false;
    if (ScreenMessage::showNotAccepted(answer)) return;
    auto review = AllocDeallocViewController::create<MyClinicIngViewController>();
    review->setFrom(1);
    screen->open(review);
  });
}
