#pragma once
// A row of the lists of doctors, 62.5 points high: the doctor's photo, the name in the accent
// colour followed by the title, the department and hospital under it, and "加好友" at the
// right while the two are neither friends nor asked already. The row tap is the list's own.

#include <functional>
#include <memory>
#include <string>

#include "Circle/userInfoMode.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

class CellLineTool;

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class DoctorListCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "DoctorListCell";
  static constexpr double kHeight = 62.5;
  // Between the name and the title, and between the department and the hospital.
  static constexpr const char* kGap = "    ";

  // The doctor's id: ask for friendship.
  using AddBlock = std::function<void(const std::string& userid)>;

  // A row of `table` to reuse or a new one, which `lines` gives its separators once: a top
  // line, and for the last row the bottom line too (so the two kinds are reused apart).
  static std::shared_ptr<DoctorListCell> cellWithTableView(ui::TableView& table, const CellLineTool& lines,
                                                           bool lastRow);
  explicit DoctorListCell(const char* identifier);

  const userInfoMode& model() const { return model_; }
  // Fills the row from `model`.
  void setModel(userInfoMode model);
  void setAddF(AddBlock block) { addF_ = std::move(block); }

  void addFriendsAction(ui::Button& button);

 private:
  void build();

  userInfoMode model_;
  AddBlock addF_;
  std::shared_ptr<ui::ImageView> headImageView_;
  ImageViewLoader photoLoader_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> subjectLabel_;
  std::shared_ptr<ui::Button> addFBtn_;
};
