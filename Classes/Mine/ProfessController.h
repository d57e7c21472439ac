#pragma once
// The picker of the doctor's practice type (first step) and professional title (second
// step, the titles of one practice type). The profile modes store the choice on the
// profile first; the certification modes only hand it back.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/PickerViewController.h"
#include "Tool/MajorModel.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class ProfessController : public PickerViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* kGradeOneFlag = "gradeOne";
  static constexpr const char* kGradeTwoFlag = "gradeTwo";
  static constexpr const char* kCertifyOneFlag = "certifyOne";
  static constexpr const char* kCertifyTwoFlag = "certifyTwo";

  using ResumeBlockName = std::function<void(const std::string& name, int id)>;

  ProfessController() : PickerViewController(false) {}

  const std::string& flag() const { return flag_; }
  void setFlag(const std::string& flag) { flag_ = flag; }
  // The practice type whose titles the second step lists.
  int professId() const { return professId_; }
  void setProfessId(int professId) { professId_ = professId; }
  void setResumeBlockName(ResumeBlockName block) { resumeBlockName_ = std::move(block); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  // The separator line types of a row of the list shown.
  std::vector<int> lineTypes(int row) const;

  // The list shown, and the entry chosen.
  struct State {
    std::vector<MajorModel> currentArr;
    int currentRow;
    std::string professName;
    int professID;
    std::string professType;
  };
  State state() const { return {currentArr_, currentRow_, professName_, professID_, professType_}; }

 protected:
  void save() override;

 private:
  // Whether the list shown is the practice types.
  bool showsTypes() const;

  std::string flag_;
  int professId_ = 0;
  ResumeBlockName resumeBlockName_;

  std::vector<MajorModel> arrOne_;
  std::vector<MajorModel> arrTwo_;
  base::Value dictTwo_;
  std::vector<MajorModel> currentArr_;
  int currentRow_ = -1;
  std::string professName_;
  int professID_ = 0;
  std::string professType_;
  std::shared_ptr<ui::TableView> tbOne_;
};
