#pragma once
// The profile's picker of a student's major: major groups on the left, the group's majors
// on the right; saving stores the major on the profile. Shows the title its opener gives.

#include <functional>
#include <string>

#include "Mine/TwoColumnPicker.h"
#include "Tool/MajorModel.h"

class MajorViewController : public TwoColumnPicker<MajorModel> {
 public:
  using ResumeBlock = std::function<void(const std::string& major)>;

  MajorViewController();

  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

 protected:
  void loadLists() override;
  std::vector<MajorModel> rightItemsFor(const MajorModel& group) override;
  void didChooseLeft(const MajorModel& group) override;
  void didChooseRight(const MajorModel& major) override;
  void save() override;
  void profileSaved() override;

 private:
  static constexpr int kFirstGroup = 1;

  ResumeBlock resumeBlock_;
  base::Value majors_ = base::Value::object();
  int cityID_ = kFirstGroup;
  std::string majorName_;
};
