/*
 * Loads the stored family-doctor settings and hands them to the page of the touched row.
 * viewDidLoad starts the request in getFamilyDoctorData, an accepted answer fills the members, and
 * openSection reads them at the moment of the touch. A row touched before the answer therefore
 * works on the initial values.
 */
#include "Clinic/SetFamilyDoctorViewController.h"

#include <iterator>

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/DiscountInfoViewController.h"
#include "Clinic/FamilyDoctorSetPriceViewController.h"
#include "Clinic/MyClinicInfoTextViewController.h"
#include "Clinic/MyClinicTimeInfoViewController.h"
#include "Clinic/SetDiscountViewController.h"
#include "Tool/ScreenMessage.h"

namespace {

namespace familyApplyTexts = ClinicTexts::FamilyApply;

// These are both the section numbers openSection receives and indexes into
// familyApplyTexts::kRows, so their order must follow that table: kSpecial is 1 and takes its
// title from kRows[1].
enum Section { kWords, kSpecial, kPrice, kTimes, kDiscount };

}  // namespace

SetFamilyDoctorViewController::SetFamilyDoctorViewController()
    : ClinicRowsViewController({std::begin(familyApplyTexts::kRows), std::end(familyApplyTexts::kRows)}) {}

void SetFamilyDoctorViewController::viewDidLoad() {
  ClinicRowsViewController::viewDidLoad();
  setTitle(ClinicTexts::Titles::kSetFamilyDoctor);
  getFamilyDoctorData();
}

void SetFamilyDoctorViewController::getFamilyDoctorData() {
  auto weak = weakSelf<SetFamilyDoctorViewController>();
  ClinicApi::familyForm([weak](const ApiAnswer<base::Value>& answer) {
    auto screen = weak.lock();
    // An answer that is not accepted is left before value() is read, so the members keep what they
    // held.
    if (!screen || ScreenMessage::showNotAcceptedQuietly(answer)) return;
    const base::Value& data = answer.value();
    const FamilyDoctorInfoModel prices = FamilyDoctorInfoModel::from(data);
    // In place: a price page already open shows the options the next time a package opens.
    *screen->weekPriceArray_ = FamilyDoctorPrices::build(base::member(data, "week_price"), prices.weekPrice);
    *screen->monthPriceArray_ = FamilyDoctorPrices::build(base::member(data, "month_price"), prices.monthPrice);
    // The prices live on in the marks; the model keeps the texts.
    screen->model_ = FamilyDoctorInfoModel{};
    screen->model_.words = prices.words;
    screen->model_.special = prices.special;
    screen->is_discount_ = base::boolValue(base::member(data, "is_discount"));
    screen->is_set_ = base::boolValue(base::member(data, "is_set"));
    // Keeps timeArray_ an object whatever the reply holds: an array or a text under this key is
    // replaced by an empty object.
    const base::Value& times = base::member(data, "onlinetime");
    screen->timeArray_ = times.is_object() ? times : base::Value::object();
  });
}

void SetFamilyDoctorViewController::openSection(int section) {
  switch (section) {
    case kWords:
    case kSpecial: {
      auto page = AllocDeallocViewController::create<MyClinicInfoTextViewController>();
      page->setTitle(familyApplyTexts::kRows[section]);
      page->setTextInfo(section == kWords ? model_.words : model_.special);
      open(page);
      return;
    }
    case kPrice: {
      auto page = AllocDeallocViewController::create<FamilyDoctorSetPriceViewController>();
      // The page receives the shared lists themselves, which is why a reply must refill them and
      // not put new ones in their place.
      page->setWeekPriceArray(weekPriceArray_);
      page->setMonthPriceArray(monthPriceArray_);
      page->setWhereIndex(FamilyDoctorSetPriceViewController::kDisplayMode);
      open(page);
      return;
    }
    case kTimes: {
      auto page = AllocDeallocViewController::create<MyClinicTimeInfoViewController>();
      page->setTimeArray(timeArray_);
      page->setTitle(familyApplyTexts::kRows[section]);
      open(page);
      return;
    }
    case kDiscount:
      // is_discount_ decides first: while it is false the message ends the case, whatever is_set_
      // says. With it true, is_set_ picks between showing the current offer and the form for a new
      // one.
      if (!is_discount_) {
        ScreenMessage::showMessage(familyApplyTexts::kNoDiscount);
        return;
      }
      if (is_set_)
        open(AllocDeallocViewController::create<DiscountInfoViewController>());
      else
        open(AllocDeallocViewController::create<SetDiscountViewController>());
      return;
    default: return;
  }
}
