#include "Mine/OfficeViewController.h"

#include <algorithm>

#include "Account/PersonalInfo.h"
#include "Mine/MineTexts.h"
#include "Tool/PickerItems.h"

namespace {

namespace officeTexts = MineTexts::Office;

constexpr int kFirstTableTag = 1000;
constexpr int kSecondTableTag = 2000;
constexpr const char* kFirstList = "FirstDepartment.plist";
constexpr const char* kFirstKey = "firstDepartment";
constexpr const char* kSecondList = "SecondDepartmentForPesronal.plist";
// The first-level department shown when the opener gives none.
constexpr int kDefaultFirstID = 272;

}  // namespace

OfficeViewController::OfficeViewController()
    : TwoColumnPicker<MajorModel>(kFirstTableTag, kSecondTableTag, true) {}

void OfficeViewController::loadLists() {
  if (officeOneID_ == 0) officeOneID_ = kDefaultFirstID;
  officeTwoID_ = base::intValue(PersonalInfo::personalInfo().subject2_id);

  left_ = PickerItems::itemsWithDicts<MajorModel>(base::member(PickerItems::resourceDictionary(kFirstList), kFirstKey));
  for (auto& item : left_)
    if (!officeOneName_.empty() && item.name == officeOneName_) item.isChoose = true;
  // The name held is the given one, so that a save without a tap sends and stores the same
  // department; without one, the name of the department whose id is held.
  if (officeOneName_.empty()) {
    auto held = std::find_if(left_.begin(), left_.end(), [&](const MajorModel& item) { return item.id == officeOneID_; });
    if (held != left_.end()) officeOneName_ = held->name;
  }

  secondLevels_ = PickerItems::resourceDictionary(kSecondList);
  right_ = secondLevelOf(officeOneID_);
  // Only this first build marks the given second-level department; later builds follow taps.
  for (auto& item : right_)
    if (!officeTwoName_.empty() && item.name == officeTwoName_) {
      item.isChoose = true;
      // The id of the row shown as chosen rather than the stored profile's, which the
      // certification form's choice need not match.
      officeTwoID_ = item.id;
    }
}

std::vector<MajorModel> OfficeViewController::secondLevelOf(int firstID) const {
  std::vector<MajorModel> items;
  const auto& entries = base::member(secondLevels_, std::to_string(firstID));
  if (!entries.is_array()) return items;
  for (const auto& entry : entries) {
    if (!entry.is_object()) continue;
    items.push_back(MajorModel{base::intValue(base::member(entry, "id")), base::stringValue(base::member(entry, "name")),
                               false});
  }
  return items;
}

std::vector<MajorModel> OfficeViewController::rightItemsFor(const MajorModel& first) { return secondLevelOf(first.id); }

void OfficeViewController::didChooseLeft(const MajorModel& first) {
  officeOneID_ = first.id;
  officeOneName_ = first.name;
  officeTwoID_ = 0;
  officeTwoName_.clear();
}

void OfficeViewController::didChooseRight(const MajorModel& second) {
  officeTwoName_ = second.name;
  officeTwoID_ = second.id;
}

void OfficeViewController::save() {
  // A name without an id is no department of the lists: nothing to send or hand back.
  if (officeOneName_.empty() || officeTwoName_.empty() || officeOneID_ <= 0 || officeTwoID_ <= 0) {
    refuse(officeTexts::kPrompt);
    return;
  }
  if (flag_ == kCertifyFlag) {
    endSaving();
    if (!resumeBlock2_) return;
    resumeBlock2_(officeOneName_, officeTwoName_, officeOneID_, officeTwoID_);
    popSelf();
    return;
  }
  base::Value fields = base::Value::object();
  fields["subject"] = officeOneID_;
  fields["subject2"] = officeTwoID_;
  saveProfile(fields, [oneName = officeOneName_, twoName = officeTwoName_, oneID = officeOneID_,
                       twoID = officeTwoID_](PersonalInfo& record) {
    record.subject = oneName;
    record.subject2 = twoName;
    record.subject_id = std::to_string(oneID);
    record.subject2_id = std::to_string(twoID);
  });
}

void OfficeViewController::profileSaved() {
  if (!resumeBlock_) return;
  resumeBlock_(officeOneName_, officeTwoName_, officeOneID_);
  popSelf();
}
