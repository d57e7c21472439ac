#pragma once
// "诊断": the writer's edit of a record's diagnosis. The field starts empty; the text typed
// replaces the whole diagnosis, sent as typed, once at a time. A success closes the screen
// without a word; a refusal without a message says nothing, and every network failure
// says "网络连接异常", whatever stands. Made, given the record, then pushed by the details.

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"

class PlaceholderTextView;

class UpdateDiagnosisViewController : public BasicViewController {
 public:
  const std::string& medicalRecordId() const { return medicalRecordId_; }
  void setMedicalRecordId(std::string medicalRecordId) { medicalRecordId_ = std::move(medicalRecordId); }

  void viewDidLoad() override;

 private:
  void setNavRightBtn();
  void RightDown();
  void saved(const ApiAnswer<std::monostate>& answer);

  std::string medicalRecordId_;
  std::shared_ptr<PlaceholderTextView> sickNameTextView_;
  bool saving_ = false;
};
