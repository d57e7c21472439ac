#pragma once
// One row of a table: a content view holding the text label, detail label and picture laid
// out by style (default, value1, value2, subtitle), an accessory (indicator, checkmark,
// detail button or any view), background views for the normal and selected looks, and the
// controls shown while editing. Application cells derive from it and add their own views
// to contentView(). The table hands cells out by reuse identifier (see TableView).

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

class Button;
class ImageView;
class Label;
class TableView;

class TableViewCell : public View {
 public:
  enum class Style { Default, Value1, Value2, Subtitle };
  enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
  enum class SelectionStyle { None, Blue, Gray, Default };
  enum class EditingStyle { None, Delete, Insert };
  static constexpr double kMargin = 15;
  static constexpr double kAccessoryWidth = 33;
  static constexpr double kEditingControlWidth = 38;
  static constexpr double kDeleteButtonWidth = 74;

  static std::shared_ptr<TableViewCell> create(Style style = Style::Default, std::string reuseIdentifier = "");
  explicit TableViewCell(Style style = Style::Default, std::string reuseIdentifier = "");
  ~TableViewCell() override;

  Style style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // Called when the table hands the cell out again; reset what a row set on it.
  virtual void prepareForReuse() {}

  std::shared_ptr<View> contentView() const { return contentView_; }
  // Made on first use and added to the content view.
  std::shared_ptr<Label> textLabel();
  // None for the default style.
  std::shared_ptr<Label> detailTextLabel();
  std::shared_ptr<ImageView> imageView();

  AccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(AccessoryType type);
  // Replaces the standard accessory when set.
  std::shared_ptr<View> accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> view);
  SelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);
  // Shown behind the content while selected or highlighted (unless the selection style is none).
  std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> view);

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated = false);
  // The delete confirmation button standing on the cell, while shown.
  std::shared_ptr<Button> deleteConfirmationButton() const { return deleteButton_; }

  void layoutSubviews() override;
  void inspect(InspectorLine& line) const override;

 private:
  friend class TableView;
  void attachContentView();
  void refreshSelectedBackground();
  // Set by the table while it shows the cell.
  void setEditingStyleShown(EditingStyle style, std::shared_ptr<Button> control);
  void showDeleteConfirmation(std::shared_ptr<Button> button);
  void hideDeleteConfirmation();
  double accessoryWidth() const;

  Style style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  AccessoryType accessoryType_ = AccessoryType::None;
  std::shared_ptr<View> accessoryView_;
  std::shared_ptr<View> standardAccessory_;
  SelectionStyle selectionStyle_ = SelectionStyle::Default;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  EditingStyle editingStyleShown_ = EditingStyle::None;
  std::shared_ptr<Button> editingControl_;
  std::shared_ptr<Button> deleteButton_;
};

}  // namespace ui
