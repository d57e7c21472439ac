/*
 * Turns a question's permission flags into items and shows them in a collection view. `itemsFor`
 * picks the items without touching a panel; `setItems` stores the result and reloads, and the
 * collection view then asks back for the count and the cells, both read from `items_`. The panel
 * must be made through `create`, which connects it as data source and puts the list into it.
 */
#include "Questions/QuestionActionPanel.h"

#include <cmath>

#include "Questions/QuestionsTexts.h"
#include "base/Value.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Screen.h"

namespace {

namespace questionsDetailTexts = QuestionsTexts::Detail;

constexpr int kItemsPerRow = 4;
// The panel's edges take this much of the screen's width from the items.
constexpr double kEdges = 10;

}  // namespace

std::shared_ptr<QuestionActionPanel> QuestionActionPanel::create(ui::Rect frame) {
  auto panel = std::make_shared<QuestionActionPanel>(frame);
  // Both links are weak: the panel owns the list, so strong ones would keep the two alive in a
  // circle.
  panel->collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(panel));
  panel->collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(panel));
  // Added once the panel is shared, so the list knows the panel it stands in.
  panel->addSubview(panel->collectionView_);
  return panel;
}

QuestionActionPanel::QuestionActionPanel(ui::Rect frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::white(0.96));
  auto layout = ui::CollectionViewFlowLayout::create();
  // Rounded down so that four items never outgrow the row: a width of 320 gives 310 / 4 = 77.5,
  // hence 77 each, 308 in all.
  const double width = std::floor((ui::Screen::main().bounds().width() - kEdges) / kItemsPerRow);
  layout->setItemSize({width, kHeight});
  layout->setMinimumInteritemSpacing(0);
  layout->setMinimumLineSpacing(0);
  collectionView_ = ui::CollectionView::create(bounds(), layout);
  collectionView_->setBackgroundColor(ui::Color::clearColor());
  collectionView_->setAllowsMultipleSelection(true);
  collectionView_->registerClass<QuestionInfoCollectionViewCell>(QuestionInfoCollectionViewCell::kReuseIdentifier);
}

std::vector<QuestionActionPanel::Item> QuestionActionPanel::itemsFor(const QuestionDetail& detail) {
  std::vector<Item> items;
  // The order of the calls below is the order on the panel. With `isEdit` and `isTou` at "1" and
  // the other two at "0", the department item comes first and the report item second.
  auto grant = [&items](const std::string& flag, const char* name, const char* image) {
    if (base::intValue(flag) == 1) items.push_back({name, image});
  };
  grant(detail.question.isEdit, questionsDetailTexts::kDepartmentItem, questionsDetailTexts::kDepartmentPicture);
  grant(detail.question.isQuick, questionsDetailTexts::kQuickReplyItem, questionsDetailTexts::kQuickReplyPicture);
  grant(detail.isTou, questionsDetailTexts::kReportItem, questionsDetailTexts::kReportPicture);
  grant(detail.allowSkip, questionsDetailTexts::kSkipItem, questionsDetailTexts::kSkipPicture);
  return items;
}

void QuestionActionPanel::setItems(std::vector<Item> items) {
  items_ = std::move(items);
  collectionView_->reloadData();
}

int QuestionActionPanel::numberOfItemsInSection(ui::CollectionView&, int) { return static_cast<int>(items_.size()); }

std::shared_ptr<ui::CollectionViewCell> QuestionActionPanel::cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                                    const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<QuestionInfoCollectionViewCell>(
      collectionView.dequeueReusableCell(QuestionInfoCollectionViewCell::kReuseIdentifier, path));
  if (!cell) return nullptr;
  // `at` throws on a place outside `items_` instead of reading past its end.
  cell->setDict(items_.at(static_cast<std::size_t>(path.item())));
  cell->loadData();
  return cell;
}

void QuestionActionPanel::layoutSubviews() { collectionView_->setFrame(bounds()); }
