/*
 * Draws one row of a collection list and reports touches on its removal mark. A setter puts the
 * item in its slot, then show() writes and measures the title, and addImageViewWithModel() reads
 * back the slot named by the flag to place or remove the mark. The title's insets are kept in two
 * constraint constants, which layoutSubviews() turns into frames. The row changes no mark itself:
 * it passes the item to the callback and waits to be drawn again.
 */
#include "Literature/CollectedCell.h"

#include <algorithm>
#include <vector>

#include "Tool/NSStringExtension.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

constexpr double kFontSize = 16;
constexpr double kTallest = 999;
// The title's widest: the screen less these, while the row is drawn and once it is.
constexpr double kDrawingMargin = 26;
constexpr double kDrawnMargin = 32;

// The slots the flags name; no flag, or another, is the literature list's.
constexpr const char* kGuideFlag = "guide";
constexpr const char* kConsultFlag = "consult";
constexpr const char* kPillFlag = "pill";
constexpr const char* kCheckBookFlag = "checkBook";

// The mode and mark of an item of any kind.
struct Marks {
  bool isShow = false;
  bool needCancel = false;
};

Marks marksOf(const CollectedItem& item) {
  // The generic lambda serves any model with these two fields. It dereferences unchecked, so it
  // relies on item() returning nothing for an empty slot.
  return std::visit([](const auto& model) { return Marks{model->isShow, model->needCancel}; }, item);
}

}  // namespace

std::shared_ptr<CollectedCell> CollectedCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<CollectedCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<CollectedCell>();
}

CollectedCell::CollectedCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  // The strip is 2 * 10 + 22 = 42 wide, which leaves 10 on either side of the mark.
  containView_ = ui::View::create({0, 0, 2 * kMarkLeft + kMarkSide, kHeight});
  contentView()->addSubview(containView_);
  lbContent_ = ui::Label::create();
  lbContent_->setFont(ui::Font::systemFont(kFontSize));
  lbContent_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  contentView()->addSubview(lbContent_);
  lbcontentFromLeft_ = ui::LayoutConstraint::create(contentView(), kRestInset);
  lbContentFromRight_ = ui::LayoutConstraint::create(contentView(), kRestInset);
}

// Only the slot of the current flag counts. A reused row may still hold models in other slots, so
// a flag set after the item would pair one item's title with another's mark.
std::optional<CollectedItem> CollectedCell::item() const {
  auto held = [](const auto& slot) -> std::optional<CollectedItem> {
    if (!slot) return std::nullopt;
    return CollectedItem(slot);
  };
  if (flag_ == kGuideFlag) return held(guideModel_);
  if (flag_ == kConsultFlag) return held(articleModel_);
  if (flag_ == kPillFlag) return held(pillModel_);
  if (flag_ == kCheckBookFlag) return held(checkBookModel_);
  return held(artMode_);
}

template <typename Model>
void CollectedCell::show(std::shared_ptr<Model>& slot, std::shared_ptr<Model> model) {
  slot = std::move(model);
  lbContent_->setText(slot ? slot->title : std::string());
  lbContent_->setFont(ui::Font::systemFont(kFontSize));
  // On a screen 320 wide this measures within 294. addImageViewWithModel() measures again at its
  // end, within 288, and that size is the one the layout uses.
  sizeTitle(kDrawingMargin);
  addImageViewWithModel();
}

void CollectedCell::setGuideModel(std::shared_ptr<ClinicGuideModel> model) { show(guideModel_, std::move(model)); }
void CollectedCell::setPillModel(std::shared_ptr<PharmaThirdModel> model) { show(pillModel_, std::move(model)); }
void CollectedCell::setCheckBookModel(std::shared_ptr<SubCheckBookModel> model) {
  show(checkBookModel_, std::move(model));
}
void CollectedCell::setArticleModel(std::shared_ptr<ArticleModel> model) { show(articleModel_, std::move(model)); }
void CollectedCell::setArtMode(std::shared_ptr<collectMode> model) { show(artMode_, std::move(model)); }

void CollectedCell::sizeTitle(double less) {
  const double widest = std::max(0.0, ui::Screen::main().bounds().width() - less);
  const ui::Rect measured =
      NSStringExtension::heightForString(lbContent_->text(), {widest, kTallest}, ui::Font::systemFont(kFontSize));
  titleSize_ = {measured.width(), measured.height()};
  setNeedsLayout();
}

void CollectedCell::addImageViewWithModel() {
  const std::optional<CollectedItem> shown = item();
  // An empty slot gives default marks, so the row is drawn at rest, without a mark.
  const Marks marks = shown ? marksOf(*shown) : Marks{};
  if (!marks.isShow) {
    // The title slides back; the mark standing now goes when the slide ends.
    std::weak_ptr<ui::Button> leaving = btn_;
    auto weak = weakSelf<CollectedCell>();
    ui::View::animate(
        kSlideSeconds,
        [weak] {
          auto self = weak.lock();
          if (!self) return;
          self->lbcontentFromLeft_->setConstant(kRestInset);
          self->lbContentFromRight_->setConstant(kRestInset);
          self->contentView()->layoutIfNeeded();
        },
        [weak, leaving](bool) {
          auto self = weak.lock();
          auto mark = leaving.lock();
          if (!self || !mark) return;
          mark->removeFromSuperview();
          if (self->btn_ == mark) self->btn_.reset();
        });
  } else {
    // A redraw in removal mode builds the mark anew, so the old one has to leave first or the two
    // would lie on top of each other.
    if (btn_) btn_->removeFromSuperview();
    btn_ = ui::Button::create(ui::Button::Type::Custom,
                              {kMarkLeft, kHeight / 2 - kMarkSide / 2, kMarkSide, kMarkSide});
    btn_->setCornerRadius(kMarkSide / 2);
    btn_->setBackgroundImage(ui::Image::named(kMarkPicture), ui::Control::Normal);
    btn_->setBackgroundImage(ui::Image::named(kMarkedPicture), ui::Control::Selected);
    btn_->setSelected(marks.needCancel);
    btn_->addTarget(selfAs<CollectedCell>(), &CollectedCell::sureCancelAction, ui::Control::TouchUpInside);
    containView_->addSubview(btn_);
    // Both insets shift together, to 46 and -14, so the title moves without losing width: in a row
    // 320 wide, 320 - 46 + 14 = 288, the same as 320 - 16 - 16 at rest.
    lbcontentFromLeft_->setConstant(kRestInset + kShift);
    lbContentFromRight_->setConstant(kRestInset - kShift);
    contentView()->layoutIfNeeded();
  }
  sizeTitle(kDrawnMargin);
}

void CollectedCell::sureCancelAction(ui::Button&) {
  if (!resumeBlock_) return;
  if (const std::optional<CollectedItem> shown = item()) resumeBlock_(*shown);
}

void CollectedCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  containView_->setFrame({0, 0, 2 * kMarkLeft + kMarkSide, bounds.height()});
  const double left = lbcontentFromLeft_->constant();
  // A short title keeps its measured width and a long one is cut to the room between the insets,
  // never below zero.
  const double width = std::min(titleSize_.width, std::max(0.0, bounds.width() - left - lbContentFromRight_->constant()));
  lbContent_->setFrame({left, (bounds.height() - titleSize_.height) / 2, width, titleSize_.height});
}

void CollectedCell::prepareForReuse() {
  ui::TableViewCell::prepareForReuse();
  // Works from a copy, since removing a view changes the list being walked. The mark sits inside
  // containView_ and so survives until the next draw.
  const std::vector<std::shared_ptr<ui::View>> views = contentView()->subviews();
  for (const auto& view : views)
    if (view != lbContent_ && view != containView_) view->removeFromSuperview();
}
