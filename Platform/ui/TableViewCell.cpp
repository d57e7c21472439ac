/*
 * Creates a row's subviews on demand and places them in one pass. Setters store state and add or
 * remove views; layoutSubviews attaches what is still loose, gives the editing control the left
 * edge and the delete button or accessory the right one, and leaves the width between to
 * contentView_, where picture and labels are arranged by style. Subviews can be attached only once
 * a shared_ptr owns the cell, so what is set during construction waits for layout. From back to
 * front the order is background, selected background, content.
 */
#include "ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InspectorLine.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace ui {

namespace {
const char* accessoryName(TableViewCell::AccessoryType type) {
  switch (type) {
    case TableViewCell::AccessoryType::DisclosureIndicator:
      return "disclosure";
    case TableViewCell::AccessoryType::DetailDisclosureButton:
      return "detail-disclosure";
    case TableViewCell::AccessoryType::Checkmark:
      return "checkmark";
    case TableViewCell::AccessoryType::DetailButton:
      return "detail";
    case TableViewCell::AccessoryType::None:
      break;
  }
  return "";
}
}  // namespace

std::shared_ptr<TableViewCell> TableViewCell::create(Style style, std::string reuseIdentifier) {
  return std::make_shared<TableViewCell>(style, std::move(reuseIdentifier));
}

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : View({0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(Color::whiteColor());
  // Created but not added here, because the cell has no owning shared_ptr until its constructor
  // has returned; attachContentView adds it later.
  contentView_ = View::create({0, 0, 320, 44});
}

TableViewCell::~TableViewCell() = default;

// Asking for the label creates it, so code that only wants to know whether there is one tests
// textLabel_ instead. Later calls return the same label.
std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = Label::create();
    textLabel_->setFont(Font::systemFont(style_ == Style::Value2 ? 12 : 17));
    if (style_ == Style::Value2) {
      textLabel_->setTextColor(Color::rgb255(0, 122, 255));
      textLabel_->setTextAlignment(TextAlignment::Right);
    }
    attachContentView();
    contentView_->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  // This style has no second label, so callers must expect nullptr.
  if (style_ == Style::Default) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = Label::create();
    switch (style_) {
      case Style::Subtitle:
        detailTextLabel_->setFont(Font::systemFont(12));
        break;
      case Style::Value1:
        detailTextLabel_->setFont(Font::systemFont(17));
        detailTextLabel_->setTextColor(Color::rgb255(142, 142, 147));
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
        break;
      // Only Value2 gets here, as Default has already returned.
      default:
        detailTextLabel_->setFont(Font::systemFont(15));
        break;
    }
    attachContentView();
    contentView_->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = ImageView::create();
    attachContentView();
    // Index 0 keeps the picture behind the labels even when they were created first.
    contentView_->insertSubview(imageView_, 0);
    setNeedsLayout();
  }
  return imageView_;
}

void TableViewCell::setAccessoryType(AccessoryType type) {
  if (type == accessoryType_) return;
  accessoryType_ = type;
  // The old button goes first, so switching from a detail button to a checkmark leaves none
  // behind. Types without a button create no view here and only reserve kAccessoryWidth.
  if (standardAccessory_) standardAccessory_->removeFromSuperview();
  standardAccessory_.reset();
  if (type == AccessoryType::DetailButton || type == AccessoryType::DetailDisclosureButton) {
    auto button = Button::create(Button::Type::System, {0, 0, 22, 22});
    button->setAccessibilityLabel("详情");
    // The cell owns the button and the button owns this action, so a strong reference would form a
    // cycle and neither would be freed.
    std::weak_ptr<View> weak = weak_from_this();
    button->addAction(
        [weak](Control&) {
          auto self = std::static_pointer_cast<TableViewCell>(weak.lock());
          if (!self) return;
          // The table is looked up at tap time, since a cell can change superview; outside a table
          // the tap does nothing.
          if (auto table = std::dynamic_pointer_cast<TableView>(self->superview())) table->accessoryTapped(*self);
        },
        Control::TouchUpInside);
    standardAccessory_ = button;
    // A custom accessory view takes precedence, so the button is then only stored. Layout adds it
    // if the cell is still being constructed.
    if (!accessoryView_ && !weak_from_this().expired()) addSubview(button);
  }
  setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(view);
  // The standard button is taken out but kept, so clearing the custom view later lets layout put
  // it back. Layout also adds the new custom view.
  if (standardAccessory_ && accessoryView_) standardAccessory_->removeFromSuperview();
  setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  refreshSelectedBackground();
}

void TableViewCell::attachContentView() {
  // Views made inside a constructor cannot take subviews yet; layout attaches them then.
  if (weak_from_this().expired()) return;
  if (backgroundView_ && backgroundView_->superview().get() != this) insertSubview(backgroundView_, 0);
  // Index 1 leaves the background view at the very back; without one the content view takes index
  // 0.
  if (contentView_->superview().get() != this) insertSubview(contentView_, backgroundView_ ? 1 : 0);
}

void TableViewCell::refreshSelectedBackground() {
  if (!selectedBackgroundView_ || weak_from_this().expired()) return;
  // Highlight and selection share one view, which goes away only when both have ended or the style
  // is None.
  bool shown = (selected_ || highlighted_) && selectionStyle_ != SelectionStyle::None;
  if (shown && !selectedBackgroundView_->superview()) {
    // Goes between the two: [background, content] becomes [background, selected, content], so the
    // highlight never covers the text.
    insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    selectedBackgroundView_->setFrame(bounds());
  } else if (!shown && selectedBackgroundView_->superview()) {
    selectedBackgroundView_->removeFromSuperview();
  }
}

void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  if (textLabel_) textLabel_->setHighlighted(selected && selectionStyle_ != SelectionStyle::None);
  refreshSelectedBackground();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  refreshSelectedBackground();
}

void TableViewCell::setEditing(bool editing, bool) {
  if (editing_ == editing) return;
  editing_ = editing;
  // Leaving editing drops the control, but entering adds none; that comes through
  // setEditingStyleShown.
  if (!editing) setEditingStyleShown(EditingStyle::None, nullptr);
  setNeedsLayout();
}

void TableViewCell::setEditingStyleShown(EditingStyle style, std::shared_ptr<Button> control) {
  if (editingControl_) editingControl_->removeFromSuperview();
  editingStyleShown_ = style;
  editingControl_ = std::move(control);
  if (editingControl_) addSubview(editingControl_);
  setNeedsLayout();
}

void TableViewCell::showDeleteConfirmation(std::shared_ptr<Button> button) {
  // Removes an earlier button first, so at most one is attached.
  hideDeleteConfirmation();
  deleteButton_ = std::move(button);
  addSubview(deleteButton_);
  setNeedsLayout();
}

void TableViewCell::hideDeleteConfirmation() {
  if (!deleteButton_) return;
  deleteButton_->removeFromSuperview();
  deleteButton_.reset();
  setNeedsLayout();
}

double TableViewCell::accessoryWidth() const {
  // Editing hides the accessory, so the content view gets its width.
  if (editing_) return 0;
  if (accessoryView_) return accessoryView_->bounds().width() + 2 * kMargin;
  return accessoryType_ == AccessoryType::None ? 0 : kAccessoryWidth;
}

void TableViewCell::layoutSubviews() {
  Rect b = bounds();
  double left = editingControl_ ? kEditingControlWidth : 0;
  // The delete button takes the accessory's place instead of standing beside it, so the two widths
  // are not added.
  double right = deleteButton_ ? kDeleteButtonWidth : accessoryWidth();
  if (editingControl_) editingControl_->setFrame({0, 0, kEditingControlWidth, b.height()});
  if (deleteButton_) deleteButton_->setFrame({b.width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, b.height()});
  // Has to run before refreshSelectedBackground, whose insertion index counts on the background
  // view being attached.
  attachContentView();
  if (accessoryView_ && accessoryView_->superview().get() != this) addSubview(accessoryView_);
  if (standardAccessory_ && !accessoryView_ && standardAccessory_->superview().get() != this)
    addSubview(standardAccessory_);
  refreshSelectedBackground();
  contentView_->setFrame({left, 0, std::max(0.0, b.width() - left - right), b.height()});
  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
  if (!editing_ && !deleteButton_) {
    if (accessoryView_) {
      Size size = accessoryView_->bounds().size;
      // Keeps the view's own size and centres it vertically: 22 high in a cell of 44 gives y = 11.
      accessoryView_->setFrame(
          {b.width() - kMargin - size.width, (b.height() - size.height) / 2, size.width, size.height});
    } else if (standardAccessory_) {
      standardAccessory_->setFrame({b.width() - kMargin - 22, (b.height() - 22) / 2, 22, 22});
    }
  }
  // Hidden rather than removed, so it reappears when editing ends or the delete button goes.
  if (accessoryView_) accessoryView_->setHidden(editing_ || deleteButton_);
  if (standardAccessory_) standardAccessory_->setHidden(editing_ || deleteButton_);

  Rect content = contentView_->bounds();
  double x = kMargin;
  if (imageView_) {
    auto image = imageView_->image();
    Size size = image ? image->size() : Size{};
    // Scales a tall picture down in proportion: 60 by 88 in a content height of 44 becomes 30 by
    // 44. The test also rules out division by zero. Width alone never causes scaling.
    if (size.height > content.height()) size = {size.width * content.height() / size.height, content.height()};
    imageView_->setFrame({image ? kMargin : 0, (content.height() - size.height) / 2, size.width, size.height});
    // Without a picture the text keeps the plain left margin.
    if (image && !image->isEmpty()) x = kMargin + size.width + kMargin;
  }
  double width = std::max(0.0, content.width() - x - kMargin);
  auto lineHeight = [](const std::shared_ptr<Label>& label) {
    // A missing or empty label counts as no height, so in the Subtitle style the other line is
    // centred alone.
    return label && !label->text().empty() ? std::ceil(label->font().lineHeight()) : 0.0;
  };
  switch (style_) {
    case Style::Default:
      if (textLabel_) textLabel_->setFrame({x, 0, width, content.height()});
      break;
    case Style::Subtitle: {
      double top = lineHeight(textLabel_), bottom = lineHeight(detailTextLabel_);
      // Centres both lines as one block: heights 21 and 15 in 44 give y = 4, with the detail line
      // at 25.
      double y = (content.height() - top - bottom) / 2;
      if (textLabel_) textLabel_->setFrame({x, y, width, top});
      if (detailTextLabel_) detailTextLabel_->setFrame({x, y + top, width, bottom});
      break;
    }
    case Style::Value1: {
      double detail = detailTextLabel_ ? std::ceil(detailTextLabel_->sizeThatFits({0, 0}).width) : 0;
      // The detail text is served first, up to the whole width, and the title gets the rest less a
      // gap of 6: with width 200 and detail 50 the title has 144. Without detail text there is no
      // gap.
      detail = std::min(detail, width);
      if (detailTextLabel_)
        detailTextLabel_->setFrame({content.width() - kMargin - detail, 0, detail, content.height()});
      if (textLabel_)
        textLabel_->setFrame({x, 0, std::max(0.0, width - detail - (detail > 0 ? 6 : 0)), content.height()});
      break;
    }
    case Style::Value2: {
      // The title column ends at 24% of the content width whatever the text: 320 gives 76.8,
      // rounded to 77, and the detail starts at 83. A wide picture can shrink the title to nothing
      // but does not move the detail.
      double column = std::round(content.width() * 0.24);
      if (textLabel_) textLabel_->setFrame({x, 0, std::max(0.0, column - x), content.height()});
      double start = column + 6;
      if (detailTextLabel_)
        detailTextLabel_->setFrame({start, 0, std::max(0.0, content.width() - start - kMargin), content.height()});
      break;
    }
  }
}

void TableViewCell::inspect(InspectorLine& line) const {
  // A custom accessory view replaces the standard one, so the type is not reported then.
  if (!accessoryView_ && accessoryType_ != AccessoryType::None) line.value("accessory", accessoryName(accessoryType_));
  if (selected_) line.state("selected");
  if (editing_) line.state("editing");
}

}  // namespace ui
