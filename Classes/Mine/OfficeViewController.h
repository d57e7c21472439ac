#pragma once
// The two-level department picker. From the profile it stores the department on the
// server before handing it back; for the certification form ("certifyOffice") it only
// hands back both names and both ids. Shows the title its opener gives.

#include <functional>
#include <string>

#include "Mine/TwoColumnPicker.h"
#include "Tool/MajorModel.h"

class OfficeViewController : public TwoColumnPicker<MajorModel> {
 public:
  static constexpr const char* kCertifyFlag = "certifyOffice";

  using ResumeBlock = std::function<void(const std::string& oneName, const std::string& twoName, int oneID)>;
  using ResumeBlock2 =
      std::function<void(const std::string& oneName, const std::string& twoName, int oneID, int twoID)>;

  OfficeViewController();

  void setFlag(const std::string& flag) { flag_ = flag; }
  const std::string& flag() const { return flag_; }
  void setOfficeOneID(int id) { officeOneID_ = id; }
  int officeOneID() const { return officeOneID_; }
  void setOfficeOneName(const std::string& name) { officeOneName_ = name; }
  const std::string& officeOneName() const { return officeOneName_; }
  void setOfficeTwoName(const std::string& name) { officeTwoName_ = name; }
  const std::string& officeTwoName() const { return officeTwoName_; }
  int officeTwoID() const { return officeTwoID_; }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  void setResumeBlock2(ResumeBlock2 block) { resumeBlock2_ = std::move(block); }

 protected:
  void loadLists() override;
  std::vector<MajorModel> rightItemsFor(const MajorModel& first) override;
  void didChooseLeft(const MajorModel& first) override;
  void didChooseRight(const MajorModel& second) override;
  void save() override;
  void profileSaved() override;

 private:
  std::vector<MajorModel> secondLevelOf(int firstID) const;

  std::string flag_;
  int officeOneID_ = 0;
  std::string officeOneName_;
  std::string officeTwoName_;
  int officeTwoID_ = 0;
  ResumeBlock resumeBlock_;
  ResumeBlock2 resumeBlock2_;
  base::Value secondLevels_ = base::Value::object();
};
