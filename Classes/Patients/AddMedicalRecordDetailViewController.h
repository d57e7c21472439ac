#pragma once
// "病程记录": a new course entry of a treatment record, a text, pictures or both; the pictures
// are uploaded as they are attached. The save is inactive from a touch until the answer and
// while an upload is under way; "添加成功" closes the screen. Made, given the record and its
// patient, then pushed by the record details for the record's writer.

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "Patients/RecordPictures.h"
#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"
#include "Tool/KeptSends.h"

namespace ui {
class Button;
class View;
}  // namespace ui
class PlaceholderTextView;

class AddMedicalRecordDetailViewController : public BasicViewController {
 public:
  const std::string& medicalRecordId() const { return medicalRecordId_; }
  void setMedicalRecordId(std::string medicalRecordId) { medicalRecordId_ = std::move(medicalRecordId); }
  // The record's patient, whose record lists the entries: an entry whose answer never came is
  // looked up there.
  const std::string& patientId() const { return patientId_; }
  void setPatientId(std::string patientId) { patientId_ = std::move(patientId); }

  // The picture grid, for the picker and the browser it opens.
  std::shared_ptr<RecordPictures> pictures() const { return pictures_; }

  void viewDidLoad() override;

 private:
  // The entry is kept from the tap of its save until the service holds it (Tool/KeptSends.h),
  // and its text offered again here as the page opens for the record; a page left with no entry
  // drops it.
  std::string sendKey() const;
  KeptSends::Lookup lookup() const;
  void offerKept();
  void viewWillDisappear(bool animated) override;
  // Ready for another save: the last did not leave, or was answered.
  void notSent();
  void setNavRightBtn();
  void RightDown();
  void resized(int rows);
  void refreshSaveButton();
  void saved(const ApiAnswer<std::monostate>& answer);
  void endEditingEverywhere();

  std::string medicalRecordId_;
  std::string patientId_;
  std::shared_ptr<PlaceholderTextView> textView_;
  std::shared_ptr<ui::View> pictureArea_;
  std::shared_ptr<RecordPictures> pictures_;
  std::shared_ptr<ui::Button> saveButton_;
  bool saving_ = false;
};
