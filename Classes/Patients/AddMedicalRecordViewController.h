#pragma once
// "添加诊疗记录": a new treatment record for a patient: the diagnosis, the basic condition the
// record list received (shown, never sent), the record's text and its pictures, uploaded
// as they are attached. The save waits for uploads under way and sends once at a time;
// "添加成功" closes the screen. Made, given the patient and the basic condition, then pushed.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "Patients/RecordPictures.h"
#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"
#include "Tool/KeptSends.h"

namespace ui {
class Button;
class ScrollView;
class TextView;
class View;
}  // namespace ui
class PlaceholderTextView;

class AddMedicalRecordViewController : public BasicViewController {
 public:
  // The screen's content before the first picture.
  static constexpr double kContentHeight = 700;

  // How the screen grows with the grid's rows.
  struct Layout {
    double bottomHeight = 0;  // the area that holds the grid
    double contentHeight = 0;  // the content view in the scroll view
    // The scroll view's new content height, when it changes.
    std::optional<double> contentSize;
  };
  static Layout layoutFor(RecordPictures::Change change, int rows);

  const std::string& patientId() const { return patientId_; }
  void setPatientId(std::string patientId) { patientId_ = std::move(patientId); }
  const std::string& sickInfo() const { return sickInfo_; }
  void setSickInfo(std::string sickInfo) { sickInfo_ = std::move(sickInfo); }

  // The picture grid, for the picker and the browser it opens.
  std::shared_ptr<RecordPictures> pictures() const { return pictures_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

 private:
  // The record is kept from the tap of its save until the service holds it (Tool/KeptSends.h),
  // and offered again here as the form opens for the patient; a form left with no record drops
  // it. One whose answer never came is looked up among the patient's records.
  std::string sendKey() const;
  KeptSends::Lookup lookup() const;
  void offerKept();
  void viewWillDisappear(bool animated) override;
  // Ready for another save: the last did not leave, or was answered.
  void notSent();
  void initScrollView();
  void setNavRightBtn();
  void RightDown();
  void closeBoard();
  void resized(RecordPictures::Change change, int rows);
  void refreshSaveButton();
  void saved(const ApiAnswer<std::monostate>& answer);

  std::string patientId_;
  std::string sickInfo_;
  std::shared_ptr<ui::ScrollView> scrollview_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::View> bottomView_;
  std::shared_ptr<PlaceholderTextView> sickNameTextView_;
  std::shared_ptr<ui::TextView> sickInfoTextView_;
  std::shared_ptr<PlaceholderTextView> contentTextView_;
  std::shared_ptr<RecordPictures> pictures_;
  std::shared_ptr<ui::Button> saveButton_;
  bool saving_ = false;
};
