/*
 * Draws a drug category as a table section header and turns a tap into a flip of its opened flag.
 * headerWithTableView reuses or builds a header and binds a model to it; a tap runs
 * showContentAction, which flips the flag in the model, calls the delegate and animates the new
 * look. The model is shared with the screen's list, so the flag outlives the header, which may be
 * bound to another category later.
 */
#include "References/PhaHeaderView.h"

#include <numbers>

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr double kMargin = 15;
constexpr double kArrowSide = 16;
constexpr double kNameFont = 15;

}  // namespace

PhaHeaderView::PhaHeaderView() : ui::TableViewHeaderFooterView(kReuseIdentifier) {
  lbName_ = ui::Label::create();
  lbName_->setFont(ui::Font::systemFont(kNameFont));
  lbName_->setTextColor(ui::Color::blackColor());
  contentView()->addSubview(lbName_);
  arrowIcon_ = ui::ImageView::create(ui::Image::named(kArrowPicture));
  contentView()->addSubview(arrowIcon_);
  contentView()->setBackgroundColor(ui::Color::whiteColor());
}

std::shared_ptr<PhaHeaderView> PhaHeaderView::headerWithTableView(ui::TableView& table,
                                                                  std::shared_ptr<PharmaModel> model) {
  auto header = std::dynamic_pointer_cast<PhaHeaderView>(table.dequeueReusableHeaderFooterView(kReuseIdentifier));
  if (!header) {
    header = std::make_shared<PhaHeaderView>();
    // The recognizer is added only to a newly built header: added again on reuse, two of them
    // would flip the flag twice per tap.
    auto tap = ui::TapGestureRecognizer::create();
    std::weak_ptr<PhaHeaderView> weak = header;
    tap->addAction([weak](ui::GestureRecognizer&) {
      if (auto shown = weak.lock()) shown->showContentAction();
    });
    header->addGestureRecognizer(tap);
  }
  header->setPharmaModle(std::move(model));
  return header;
}

void PhaHeaderView::setPharmaModle(std::shared_ptr<PharmaModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  lbName_->setText(model_->name);
  showState(model_->opened, kOpenSeconds);
}

void PhaHeaderView::showContentAction() {
  if (!model_) return;
  // This copy keeps the category alive through the delegate call and shows afterwards whether the
  // header was bound to another one meanwhile.
  auto model = model_;
  model->opened = !model->opened;
  const bool opened = model->opened;
  // The delegate may reload the table, which hands this header out again.
  if (auto delegate = delegate_.lock()) delegate->headerViewDidClicked(*this, *model);
  if (model_ == model) showState(opened, opened ? kOpenSeconds : kCloseSeconds);
}

void PhaHeaderView::showState(bool opened, double seconds) {
  lbName_->setTextColor(opened ? UIColorExtension::colorWithHexString(kOpenColour).value_or(ui::Color::blackColor())
                               : ui::Color::blackColor());
  auto arrow = arrowIcon_;
  const ui::Transform turn = opened ? ui::Transform::rotation(std::numbers::pi / 2) : ui::Transform::identity();
  ui::View::animate(seconds, [arrow, turn] { arrow->setTransform(turn); });
}

void PhaHeaderView::layoutSubviews() {
  ui::TableViewHeaderFooterView::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // The name stops one margin short of the arrow: at a width of 320 it spans 15 to 274 and the
  // arrow 289 to 305.
  lbName_->setFrame({kMargin, 0, bounds.width() - 3 * kMargin - kArrowSide, bounds.height()});
  // Bounds and centre are set instead of a frame because the arrow may be carrying its quarter
  // turn.
  arrowIcon_->setBounds({0, 0, kArrowSide, kArrowSide});
  arrowIcon_->setCenter({bounds.width() - kMargin - kArrowSide / 2, bounds.height() / 2});
}
