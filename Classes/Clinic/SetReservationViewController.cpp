/*
 * Loads the stored appointment settings and hands them to the page of the touched row. viewDidLoad
 * starts the request, an accepted answer replaces model_ and refills the shared time grid, and
 * openSection reads both when a row is touched.
 */
#include "Clinic/SetReservationViewController.h"

#include <algorithm>
#include <iterator>

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/MyClinicInfoTextViewController.h"
#include "Clinic/ReservationRangeViewController.h"
#include "Clinic/StopDiagnosisListViewController.h"
#include "Clinic/WeekGrid.h"
#include "Tool/ScreenMessage.h"

namespace {

namespace reservationSettingsTexts = ClinicTexts::ReservationSettings;

// The order must follow reservationSettingsTexts::kRows, which openSection indexes with the same
// number.
enum Section { kRange, kTimes, kWay, kVisit, kConfirm, kStops };

// Takes an array of exactly two texts; a list of another length does not compile.
std::vector<std::string> options(const char* const (&list)[2]) { return {list[0], list[1]}; }

}  // namespace

// The grid is made once at full size with kNoType in each slot, so the time page has a complete
// grid to show even before an answer.
SetReservationViewController::SetReservationViewController()
    : ClinicRowsViewController(
          {std::begin(reservationSettingsTexts::kRows), std::end(reservationSettingsTexts::kRows)}),
      timeArray_(std::make_shared<std::vector<std::string>>(WeekGrid::kCount, ReservationPlusInfoModel::kNoType)) {}

void SetReservationViewController::viewDidLoad() {
  ClinicRowsViewController::viewDidLoad();
  setTitle(ClinicTexts::Titles::kSetReservation);
  getReservationSetInfo();
}

void SetReservationViewController::getReservationSetInfo() {
  auto weak = weakSelf<SetReservationViewController>();
  ClinicApi::reservationSettings([weak](const ApiAnswer<ReservationPlusInfoModel>& answer) {
    auto screen = weak.lock();
    if (!screen || ScreenMessage::showNotAcceptedQuietly(answer)) return;
    screen->model_ = answer.value();
    // In place: the grid page shares the list.
    const auto grid = screen->model_.timeGrid();
    // Overwrites from the first slot without growing the list, so timeGrid must give no more than
    // WeekGrid::kCount entries.
    std::copy(grid.begin(), grid.end(), screen->timeArray_->begin());
  });
}

void SetReservationViewController::openSection(int section) {
  const std::string title = reservationSettingsTexts::kRows[section];
  switch (section) {
    // Both rows are plain texts and share one page; only the title and the model field differ.
    case kRange:
    case kWay: {
      auto page = AllocDeallocViewController::create<MyClinicInfoTextViewController>();
      page->setTitle(title);
      page->setTextInfo(section == kRange ? model_.plus_range : model_.plusline);
      open(page);
      return;
    }
    case kTimes: {
      auto page = AllocDeallocViewController::create<ReservationPlusTimeInfoViewController>();
      page->setTitle(title);
      page->setTimeArray(timeArray_);
      open(page);
      return;
    }
    case kVisit:
    case kConfirm: {
      // This page pairs "就诊要求" with `istrue` and "确认预约方式" with `treatlimit`.
      auto page = AllocDeallocViewController::create<ReservationRangeViewController>();
      page->setTitle(title);
      // Options and type must be chosen by the same test, since the type is the stored choice
      // among the options shown.
      page->setDataSource(section == kVisit ? options(reservationSettingsTexts::kVisitOptions)
                                            : options(reservationSettingsTexts::kConfirmOptions));
      page->setType(section == kVisit ? model_.istrue : model_.treatlimit);
      open(page);
      return;
    }
    // This page gets nothing from the loaded settings, so it opens the same way whether or not
    // they came.
    case kStops: open(AllocDeallocViewController::create<StopDiagnosisListViewController>()); return;
    default: return;
  }
}
