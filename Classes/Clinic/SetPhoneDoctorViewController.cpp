/*
 * Loads the stored phone-doctor settings in two chained requests and hands them to the page of the
 * touched row. getFeeOptions stores the options and only then calls getPhoneDoctorSettings,
 * because the second answer marks one of the options the first brought. openSection passes on
 * whatever the members hold at the touch.
 */
#include "Clinic/SetPhoneDoctorViewController.h"

#include <iterator>

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/MyClinicInfoTextViewController.h"
#include "Clinic/MyClinicTimeInfoViewController.h"
#include "Clinic/PhoneDoctorFeeInfoViewController.h"
#include "Clinic/PhoneDoctorSetServiceCallViewController.h"
#include "Tool/ScreenMessage.h"

namespace {

namespace phoneApplyTexts = ClinicTexts::PhoneApply;

// The order must follow phoneApplyTexts::kRows, as the section number also picks the row's title.
enum Section { kPhones, kFee, kTimes, kExplanation };

}  // namespace

SetPhoneDoctorViewController::SetPhoneDoctorViewController()
    : ClinicRowsViewController({std::begin(phoneApplyTexts::kRows), std::end(phoneApplyTexts::kRows)}) {}

void SetPhoneDoctorViewController::viewDidLoad() {
  ClinicRowsViewController::viewDidLoad();
  setTitle(ClinicTexts::Titles::kSetPhoneDoctor);
  getFeeOptions();
}

void SetPhoneDoctorViewController::getFeeOptions() {
  auto weak = weakSelf<SetPhoneDoctorViewController>();
  ClinicApi::phoneDoctorFees([weak](const ApiAnswer<PhoneDoctorFeeModel::List>& answer) {
    auto screen = weak.lock();
    if (!screen || ScreenMessage::showNotAcceptedQuietly(answer)) return;
    screen->feeArray_ = answer.value();
    screen->getPhoneDoctorSettings();
  });
}

void SetPhoneDoctorViewController::getPhoneDoctorSettings() {
  // Each request holds the screen weakly, so an answer that comes after the screen has gone is
  // dropped.
  auto weak = weakSelf<SetPhoneDoctorViewController>();
  ClinicApi::phoneDoctorSettings([weak](const ApiAnswer<ClinicApi::PhoneSettings>& answer) {
    auto screen = weak.lock();
    if (!screen || ScreenMessage::showNotAcceptedQuietly(answer)) return;
    const ClinicApi::PhoneSettings& settings = answer.value();
    screen->phone_ = settings.phone;
    screen->phone1_ = settings.phone1;
    screen->phone2_ = settings.phone2;
    screen->explanation_ = settings.explanation;
    // The options are reached through pointers, so the mark lands on the entries feeArray_ holds.
    // With times 10, 15 and 20 and a stored 15 the second is marked; without a stored time none
    // is.
    for (const auto& option : screen->feeArray_)
      if (settings.feeTime && option->time == *settings.feeTime) option->selected = true;
    screen->dateArray_ = settings.times;
  });
}

void SetPhoneDoctorViewController::openSection(int section) {
  // The title is looked up before the switch, so a number without a row fails in at() and does not
  // reach the default case; a negative one becomes a huge index and fails too.
  const std::string title = columnArr().at(static_cast<std::size_t>(section));
  switch (section) {
    case kPhones: {
      auto page = AllocDeallocViewController::create<PhoneDoctorSetServiceCallViewController>();
      page->setPhone(phone_);
      page->setPhone1(phone1_);
      page->setPhone2(phone2_);
      page->setWhereIndex(PhoneDoctorSetServiceCallViewController::kReadOnly);
      open(page);
      return;
    }
    case kFee: {
      auto page = AllocDeallocViewController::create<PhoneDoctorFeeInfoViewController>();
      // If the fees came but the settings did not, the options are passed on without a mark from
      // this screen.
      page->setDataSource(feeArray_);
      open(page);
      return;
    }
    case kTimes: {
      auto page = AllocDeallocViewController::create<MyClinicTimeInfoViewController>();
      page->setTimeArray(dateArray_);
      // Tells the shared page which hours it gets: these are keyed "week1" to "week7", while the
      // family-doctor screen passes hours keyed by English weekday.
      page->setFrom(MyClinicTimeInfoViewController::kPhone);
      page->setTitle(title);
      open(page);
      return;
    }
    case kExplanation: {
      auto page = AllocDeallocViewController::create<MyClinicInfoTextViewController>();
      page->setTitle(title);
      page->setTextInfo(explanation_);
      open(page);
      return;
    }
    default: return;
  }
}
