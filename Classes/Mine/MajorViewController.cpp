/*
 * Fills a two-column picker from two resource lists and stores the chosen major's name on the
 * profile. loadLists keeps the second list in majors_, where rightItemsFor looks up a group by its
 * id as text; the two didChoose methods track the choice that save sends and profileSaved hands to
 * the opener.
 */
#include "Mine/MajorViewController.h"

#include "Account/PersonalInfo.h"
#include "Mine/MineTexts.h"
#include "Tool/PickerItems.h"

namespace {

namespace majorTexts = MineTexts::Major;

constexpr int kGroupTableTag = 1001;
constexpr int kMajorTableTag = 2001;
constexpr const char* kGroupList = "schoole_major1.plist";
constexpr const char* kGroupKey = "school_major1";
constexpr const char* kMajorList = "schoole_major2.plist";

}  // namespace

MajorViewController::MajorViewController() : TwoColumnPicker<MajorModel>(kGroupTableTag, kMajorTableTag, true) {}

void MajorViewController::loadLists() {
  left_ = PickerItems::itemsWithDicts<MajorModel>(base::member(PickerItems::resourceDictionary(kGroupList), kGroupKey));
  majors_ = PickerItems::resourceDictionary(kMajorList);
  cityID_ = kFirstGroup;
  right_ = PickerItems::itemsWithNames<MajorModel>(base::member(majors_, std::to_string(cityID_)));
}

std::vector<MajorModel> MajorViewController::rightItemsFor(const MajorModel& group) {
  return PickerItems::itemsWithNames<MajorModel>(base::member(majors_, std::to_string(group.id)));
}

void MajorViewController::didChooseLeft(const MajorModel& group) {
  cityID_ = group.id;
  // A new group drops the major picked before, so save refuses until one of the new group's majors
  // is chosen.
  majorName_.clear();
}

void MajorViewController::didChooseRight(const MajorModel& major) { majorName_ = major.name; }

void MajorViewController::save() {
  if (majorName_.empty()) {
    refuse(majorTexts::kPrompt);
    return;
  }
  base::Value fields = base::Value::object();
  fields["profession"] = majorName_;
  // The name is captured by value, so the record gets what was sent even if the choice changes
  // before the reply.
  saveProfile(fields, [major = majorName_](PersonalInfo& record) { record.profession = major; });
}

void MajorViewController::profileSaved() {
  if (!resumeBlock_) return;
  resumeBlock_(majorName_);
  popSelf();
}
