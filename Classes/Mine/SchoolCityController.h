#pragma once
// The profile's picker of the school the doctor graduated from: school regions on the
// left, the region's schools on the right; saving stores the school on the profile.

#include <functional>
#include <string>

#include "Mine/TwoColumnPicker.h"
#include "Tool/SchoolCityModel.h"

class SchoolCityController : public TwoColumnPicker<SchoolCityModel> {
 public:
  using ResumeBlock = std::function<void(const std::string& school)>;

  SchoolCityController();

  void viewDidLoad() override;

  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

 protected:
  void loadLists() override;
  std::vector<SchoolCityModel> rightItemsFor(const SchoolCityModel& region) override;
  void didChooseLeft(const SchoolCityModel& region) override;
  void didChooseRight(const SchoolCityModel& school) override;
  void save() override;
  void profileSaved() override;

 private:
  static constexpr int kFirstRegion = 1;

  ResumeBlock resumeBlock_;
  base::Value schools_ = base::Value::object();
  int num_ = kFirstRegion;
  int provinceID_ = kFirstRegion;
  std::string schoolName_;
};
