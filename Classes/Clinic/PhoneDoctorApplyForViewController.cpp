/*
 * Collects an application section by section and sends it once it is complete. Each section opens
 * its own page with the values held so far; the telephone, fee and description pages hand their
 * results back through callbacks that write to this screen's fields. applyForPhoneDoctor builds
 * the request from those fields, checks it and sends it. The callbacks hold the screen weakly, so
 * one that comes after the screen is gone does nothing.
 */
#include "Clinic/PhoneDoctorApplyForViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/PhoneDoctorFeeViewController.h"
#include "Clinic/PhoneDoctorSetServiceCallViewController.h"
#include "Clinic/ReservationPlusTreatmentRangeViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ScreenMessage.h"

namespace {

namespace phoneApplyTexts = ClinicTexts::PhoneApply;

// The values are section numbers and also index phoneApplyTexts::kRows, so the two orders have to
// stay the same. kSectionCount must stay last: the section before it carries the button footer.
enum Section { kPhones, kFee, kTimes, kExplanation, kSectionCount };

}  // namespace

PhoneDoctorApplyForViewController::PhoneDoctorApplyForViewController()
    : ClinicRowsViewController({std::begin(phoneApplyTexts::kRows), std::end(phoneApplyTexts::kRows)}) {}

void PhoneDoctorApplyForViewController::viewDidLoad() {
  ClinicRowsViewController::viewDidLoad();
  setTitle(ClinicTexts::Titles::kApplyFor);
  auto weak = weakSelf<PhoneDoctorApplyForViewController>();
  // The fee options are asked for as soon as the screen loads, so that the fee page has them to
  // show. The answer's value is read only once showNotAccepted has returned false.
  ClinicApi::phoneDoctorFees([weak](const ApiAnswer<PhoneDoctorFeeModel::List>& answer) {
    auto screen = weak.lock();
    if (!screen || ScreenMessage::showNotAccepted(answer)) return;
    screen->feeArray_.insert(screen->feeArray_.end(), answer.value().begin(), answer.value().end());
  });
}

std::optional<double> PhoneDoctorApplyForViewController::heightForFooterInSection(ui::TableView& table, int section) {
  if (section == kSectionCount - 1) return kButtonFooterHeight;
  return ClinicRowsViewController::heightForFooterInSection(table, section);
}

std::shared_ptr<ui::View> PhoneDoctorApplyForViewController::viewForFooterInSection(ui::TableView&, int section) {
  if (section != kSectionCount - 1) return nullptr;
  // Made at the first request and kept, so that later requests from the table get the same view
  // and button.
  if (!buttonFooter_)
    buttonFooter_ = applyFooter(phoneApplyTexts::kButtonImage, phoneApplyTexts::kButtonHighlightedImage);
  return buttonFooter_;
}

void PhoneDoctorApplyForViewController::openSection(int section) {
  auto weak = weakSelf<PhoneDoctorApplyForViewController>();
  switch (section) {
    case kPhones: {
      auto page = AllocDeallocViewController::create<PhoneDoctorSetServiceCallViewController>();
      page->setPhone(phone_.value_or(""));
      page->setPhone1(phone1_.value_or(""));
      page->setPhone2(phone2_.value_or(""));
      page->setBackPhoneArray([weak](const std::vector<std::string>& phones) {
        auto screen = weak.lock();
        // The page's list is taken only with exactly three entries, in the order phone, phone1,
        // phone2; with another count the numbers held stay as they were.
        if (!screen || phones.size() != 3) return;
        screen->phone_ = phones[0];
        screen->phone1_ = phones[1];
        screen->phone2_ = phones[2];
      });
      open(page);
      return;
    }
    case kFee: {
      auto page = AllocDeallocViewController::create<PhoneDoctorFeeViewController>();
      page->setArr(feeArray_);
      page->setBackImagesArray([weak](const PhoneDoctorFeeModel::List& options) {
        if (auto screen = weak.lock()) screen->feeArray_ = options;
      });
      open(page);
      return;
    }
    case kTimes: {
      auto page = AllocDeallocViewController::create<PhoneDoctorTimeViewController>();
      // No callback is set for this page, unlike the others: the slots are reached through the
      // handle dateArray_, which applyForPhoneDoctor dereferences when it builds the request.
      page->setDateArray(dateArray_);
      open(page);
      return;
    }
    case kExplanation: {
      auto page = AllocDeallocViewController::create<ReservationPlusTreatmentRangeViewController>();
      page->setHeadTitle(phoneApplyTexts::kRows[kExplanation]);
      page->setDoctorRemarks(explanation_.value_or(""));
      page->setBack([weak](const std::string& text) {
        if (auto screen = weak.lock()) screen->explanation_ = text;
      });
      open(page);
      return;
    }
    default: return;
  }
}

void PhoneDoctorApplyForViewController::applyForPhoneDoctor() {
  if (applying_) return;
  ClinicApi::PhoneApplication application{.phone = phone_.value_or(""),
                                          .phone1 = phone1_.value_or(""),
                                          .phone2 = phone2_.value_or(""),
                                          .explanation = explanation_.value_or(""),
                                          .fee = PhoneDoctorFeeModel::selectedKey(feeArray_),
                                          .phoneTime = PhoneDoctorTimeViewController::phoneTime(*dateArray_)};
  // phone1 and phone2 are not checked, so they may go out empty. The fee is empty until an option
  // is selected, which also stops an application made before the options have arrived.
  if (application.phone.empty() || isEmpty(application.explanation) || application.fee.empty() ||
      application.phoneTime.empty()) {
    ScreenMessage::showMessage(ClinicTexts::Apply::kIncomplete);
    return;
  }
  // Set only after the checks, so an incomplete form leaves the button working.
  applying_ = true;
  auto weak = weakSelf<PhoneDoctorApplyForViewController>();
  ClinicApi::phoneDoctorSave(application, [weak](const ApiAnswer<base::Value>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    // Cleared before the answer is judged, so that after a refusal the doctor can apply again.
    screen->applying_ = false;
    if (ScreenMessage::showNotAccepted(answer)) return;
    screen->openUnderReview();
  });
}
