#pragma once
// "晋级申请", the application for the next grade: the conditions the server names, then
// the apply button ("申请" and the next grade, or "上传证件" where the application is a
// certificate photo) or the text that tells where the doctor stands. One application is
// under way at a time.

#include <memory>

#include "Questions/PromotionInfoModel.h"
#include "Questions/QuestionsApi.h"
#include "Tool/BasicViewController.h"
#include "media/ImagePickerControllerDelegate.h"
#include "ui/ActionSheetDelegate.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

class ApplyForPromotionViewController : public BasicViewController,
                                        public ui::ActionSheetDelegate,
                                        public media::ImagePickerControllerDelegate {
 public:
  // The grade as the promotion home read it (empty when it has not yet come).
  static std::shared_ptr<ApplyForPromotionViewController> create(PromotionInfoModel model);

  const PromotionInfoModel& model() const { return model_; }

  void viewDidLoad() override;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                  const media::PickedMedia& media) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;

 private:
  void setUp();
  void onclickApplyButton();
  void upload(const std::shared_ptr<const ui::Image>& picture);
  void applied(const ApiAnswer<std::monostate>& answer);
  void showState(const std::string& text);

  PromotionInfoModel model_;
  bool applying_ = false;
  std::shared_ptr<ui::View> applyInfoView_;
  std::shared_ptr<ui::View> buttonView_;
  std::shared_ptr<ui::Button> applyButton_;
  std::shared_ptr<ui::View> labelView_;
  std::shared_ptr<ui::Label> label_;
};
