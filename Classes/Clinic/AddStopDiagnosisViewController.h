#pragma once
// "停诊": the form for a new stop-diagnosis notice. Each date row folds its day picker open
// or shut under it (both may stand open); the reason is free text. The submission needs a
// last day not before the first (compared as the pickers' instants, a day not chosen counting
// as 0), both days and a reason that is not blank; an accepted one closes the form, and a
// second touch while one is on its way sends nothing.

#include <memory>
#include <optional>
#include <string>

#include "Tool/BasicViewController.h"
#include "Tool/KeptSends.h"
#include "base/Date.h"

namespace ui {
class Button;
class DatePicker;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace ui

class PlaceholderTextView;

class AddStopDiagnosisViewController : public BasicViewController {
 public:
  static constexpr double kContentHeight = 550;
  static constexpr double kPickerHeight = 162;
  static constexpr double kRowHeight = 44;

  std::shared_ptr<ui::ScrollView> scrollview() const { return scrollview_; }
  std::shared_ptr<ui::View> contentView() const { return contentView_; }
  std::shared_ptr<ui::DatePicker> beginDatePicker() const { return beginDatePicker_; }
  std::shared_ptr<ui::DatePicker> endDataPicker() const { return endDataPicker_; }
  std::shared_ptr<ui::Label> beginLabel() const { return beginLabel_; }
  std::shared_ptr<ui::Label> endLabel() const { return endLabel_; }
  std::shared_ptr<ui::ImageView> beginStateImageView() const { return beginStateImageView_; }
  std::shared_ptr<ui::ImageView> endStateImageView() const { return endStateImageView_; }
  std::shared_ptr<PlaceholderTextView> reasonTextView() const { return reasonTextView_; }
  // The top spacing of the last-day row and of the reason.
  double endTimeViewTopLayout() const { return endTimeViewTopLayout_; }
  double reasonViewTopLayout() const { return reasonViewTopLayout_; }
  const std::optional<base::Date>& beginDate() const { return beginDate_; }
  const std::optional<base::Date>& endDate() const { return endDate_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void onclickBeginTimeButton();
  void onclickEndTimeButton();
  void onclickBeginDatePicker();
  void onclickEndDatePicker();
  void onclickSubmitButton();
  void closeKeyBoard();
  // The alert, even for an empty text.
  void showMessage(const std::string& text);

 private:
  // The notice is kept from the tap of "提交" until the service holds it (Tool/KeptSends.h), and
  // offered again here as the form opens; a form left with no reason drops it. One whose answer
  // never came is looked up among the doctor's notices ("停诊通知").
  static std::string sendKey();
  static KeptSends::Lookup lookup();
  void offerKept();
  void viewWillDisappear(bool animated) override;
  void fold(const std::shared_ptr<ui::DatePicker>& picker, const std::shared_ptr<ui::ImageView>& arrow,
            double& spacing);
  std::shared_ptr<ui::Button> dateRow(const char* title, std::shared_ptr<ui::Label>& value,
                                      std::shared_ptr<ui::ImageView>& arrow);
  std::shared_ptr<ui::DatePicker> dayPicker();

  std::shared_ptr<ui::ScrollView> scrollview_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::Button> beginRow_;
  std::shared_ptr<ui::Button> endRow_;
  std::shared_ptr<ui::DatePicker> beginDatePicker_;
  std::shared_ptr<ui::DatePicker> endDataPicker_;
  std::shared_ptr<ui::Label> beginLabel_;
  std::shared_ptr<ui::Label> endLabel_;
  std::shared_ptr<ui::ImageView> beginStateImageView_;
  std::shared_ptr<ui::ImageView> endStateImageView_;
  std::shared_ptr<PlaceholderTextView> reasonTextView_;
  std::shared_ptr<ui::Button> submitButton_;
  double endTimeViewTopLayout_ = kGap;
  double reasonViewTopLayout_ = kReasonGap;
  std::optional<base::Date> beginDate_;
  std::optional<base::Date> endDate_;
  bool submitting_ = false;

  static constexpr double kGap = 1;
  static constexpr double kReasonGap = 10;
};
