#pragma once
// The views a doctor's card is made of, shared by the friend's and the stranger's card:
// picture, name line, department line, the posts row with its count and button, and the
// introduction. Each card adds its own main button below and writes its own name line.

#include <memory>
#include <string>

#include "Contacts/DoctorCardModel.h"
#include "Tool/ImageViewLoader.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

class DoctorCardViews {
 public:
  // Where a card's main button goes, below the introduction.
  static constexpr double kMainButtonTop = 270;

  // Lays the views out in `root`, the picture showing its placeholder.
  void layout(const std::shared_ptr<ui::View>& root);
  // The reply's card: `nameLine` as the name, then picture, posts, department and introduction.
  void fill(const DoctorCardModel& card, const std::string& nameLine);

  std::shared_ptr<ui::ImageView> avatarImageView;
  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<ui::Label> infoLabel;
  std::shared_ptr<ui::Label> dynamiccountLabel;
  std::shared_ptr<ui::Label> introductionLabel;
  std::shared_ptr<ui::Button> dynamicButton;

 private:
  ImageViewLoader loader_;
};
