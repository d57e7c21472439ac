#pragma once
// The daily sign-in card (309 × 198, white): "当前积分" with the doctor's points, the points
// a sign-in adds after a plus sign, the sign button and the close button. The screen that
// shows it decides what the buttons do.

#include <functional>
#include <memory>

#include "ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class SignView : public ui::View {
 public:
  static constexpr double kWidth = 309;
  static constexpr double kHeight = 198;
  static constexpr double kPlusY = 136;

  using Resume = std::function<void(ui::Button& button)>;

  static std::shared_ptr<SignView> create(ui::Rect frame);
  explicit SignView(ui::Rect frame);

  const std::shared_ptr<ui::Button>& btnCancel() const { return btnCancel_; }
  const std::shared_ptr<ui::Button>& btnIndex() const { return btnIndex_; }
  const std::shared_ptr<ui::Label>& lbScore() const { return lbScore_; }
  const std::shared_ptr<ui::Label>& lbPlus() const { return lbPlus_; }

  void setCancelResume(Resume resume) { cancelResume_ = std::move(resume); }
  void setSignResume(Resume resume) { signResume_ = std::move(resume); }

 private:
  void addSubviews();
  void signAction(ui::Button& button);
  void cancelAction(ui::Button& button);

  std::shared_ptr<ui::Button> btnCancel_;
  std::shared_ptr<ui::Button> btnIndex_;
  std::shared_ptr<ui::Label> lbScore_;
  std::shared_ptr<ui::Label> lbPlus_;
  Resume cancelResume_;
  Resume signResume_;
};
