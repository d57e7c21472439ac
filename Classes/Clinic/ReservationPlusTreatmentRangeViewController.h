#pragma once
// The free-text editor of the clinic's application forms, titled by what it edits: a
// message to patients, the diseases treated, a treatment range, how patients get their
// registration ticket, a service explanation. The save button hands the text to the form
// and closes the page; "医生寄语" must hold `min` to `max` characters and "擅长疾病" 20 to
// 200 (UTF-16 units, so an emoji counts 2); any other title takes any text.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

class PlaceholderTextView;

class ReservationPlusTreatmentRangeViewController : public BasicViewController {
 public:
  static constexpr int kSpecialMin = 20;
  static constexpr int kSpecialMax = 200;

  const std::string& headTitle() const { return headTitle_; }
  void setHeadTitle(std::string title) { headTitle_ = std::move(title); }
  const std::string& placeHolder() const { return placeHolder_; }
  void setPlaceHolder(std::string text) { placeHolder_ = std::move(text); }
  const std::string& doctorRemarks() const { return doctorRemarks_; }
  void setDoctorRemarks(std::string text) { doctorRemarks_ = std::move(text); }
  std::int32_t min() const { return min_; }
  void setMin(std::int32_t min) { min_ = min; }
  std::int32_t max() const { return max_; }
  void setMax(std::int32_t max) { max_ = max; }
  void setBack(std::function<void(const std::string&)> back) { back_ = std::move(back); }
  std::shared_ptr<PlaceholderTextView> textView() const { return textView_; }

  void viewDidLoad() override;
  // The save button.
  void RightDown();
  // Nothing for an empty text.
  void showMessage(const std::string& text);

 private:
  std::string headTitle_;
  std::string placeHolder_;
  std::string doctorRemarks_;
  std::int32_t min_ = 0;
  std::int32_t max_ = 0;
  std::function<void(const std::string&)> back_;
  std::shared_ptr<PlaceholderTextView> textView_;
};
