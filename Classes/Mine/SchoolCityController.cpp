/*
 * Fills a two-column picker from two bundled property lists and stores the choice on the profile.
 * Schools are looked up by the region's id written as a decimal string, both for the first region
 * in loadLists and for each region asked for later. A tap on a region moves the ids and drops the
 * chosen school, a tap on a school records its name, and save sends the region's id and the name
 * together.
 */
#include "Mine/SchoolCityController.h"

#include "Account/PersonalInfo.h"
#include "Mine/MineTexts.h"
#include "Tool/PickerItems.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"

namespace {

namespace schoolCityTexts = MineTexts::SchoolCity;

constexpr int kRegionTableTag = 1001;
constexpr int kSchoolTableTag = 2001;
constexpr const char* kRegionList = "school_city.plist";
constexpr const char* kSchoolList = "schoolName.plist";

// The region list is an array at its root, unlike the other picker lists.
base::Value resourceArray(const std::string& fileName) {
  auto path = base::Bundle::main().pathForResource(fileName);
  if (!path) {
    base::logError() << "missing picker list " << fileName;
    // A missing or unreadable list gives an empty array, so the column stays empty and callers
    // need no error path.
    return base::Value::array();
  }
  return base::readPropertyListArray(*path).value_or(base::Value::array());
}

}  // namespace

SchoolCityController::SchoolCityController()
    : TwoColumnPicker<SchoolCityModel>(kRegionTableTag, kSchoolTableTag, false) {}

void SchoolCityController::viewDidLoad() {
  setTitle(schoolCityTexts::kTitle);
  TwoColumnPicker<SchoolCityModel>::viewDidLoad();
}

void SchoolCityController::loadLists() {
  left_.clear();
  for (const auto& entry : resourceArray(kRegionList))
    if (entry.is_object()) left_.push_back(SchoolCityModel::schoolWithDict(entry));
  schools_ = PickerItems::resourceDictionary(kSchoolList);
  // The schools shown first are those of region 1, so a school chosen without a region tap
  // belongs to that region.
  num_ = kFirstRegion;
  provinceID_ = num_;
  right_ = PickerItems::itemsWithNames<SchoolCityModel>(base::member(schools_, std::to_string(num_)));
}

std::vector<SchoolCityModel> SchoolCityController::rightItemsFor(const SchoolCityModel& region) {
  return PickerItems::itemsWithNames<SchoolCityModel>(base::member(schools_, std::to_string(region.id)));
}

void SchoolCityController::didChooseLeft(const SchoolCityModel& region) {
  num_ = region.id;
  provinceID_ = region.id;
  // The old school belongs to the previous region and would be saved with the new region's id;
  // clearing it makes save refuse until a school is tapped.
  schoolName_.clear();
}

void SchoolCityController::didChooseRight(const SchoolCityModel& school) { schoolName_ = school.name; }

void SchoolCityController::save() {
  if (schoolName_.empty()) {
    refuse(schoolCityTexts::kPrompt);
    return;
  }
  base::Value fields = base::Value::object();
  fields["province"] = provinceID_;
  fields["school"] = schoolName_;
  // The name is copied into the lambda, so the record gets the school that was sent even if
  // schoolName_ changes before it runs.
  saveProfile(fields, [school = schoolName_](PersonalInfo& record) { record.school = school; });
}

void SchoolCityController::profileSaved() {
  if (!resumeBlock_) return;
  resumeBlock_(schoolName_);
  popSelf();
}
