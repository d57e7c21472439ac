/*
 * Supplies the row layout, separator choice and refresh controls for handbook lists, together with
 * their timed messages. The functions keep no state: what they need arrives as arguments. The two
 * message functions return at once and finish in a delayed block, which holds the screen and table
 * weakly so that a closed list is not kept alive.
 */
#include "References/HandbookRows.h"

#include "References/ReferencesTexts.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/HudHelper.h"
#include "base/Dispatch.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace HandbookRows {

namespace {
constexpr double kMargin = 15;
constexpr double kFont = 15;
}  // namespace

std::shared_ptr<ui::Label> rowLabel(ui::View& contentView) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(kFont));
  contentView.addSubview(label);
  return label;
}

void layOut(ui::Label& label, const ui::Rect& bounds) {
  // The margin is taken off both sides: a row 320 wide gives a label from 15 that is 290 wide.
  label.setFrame({kMargin, 0, bounds.width() - 2 * kMargin, bounds.height()});
}

// For three rows the results are {0}, {1} and {1, 2}; a single row is both first and last and gets
// {0, 2}.
std::vector<int> lineTypes(int row, int count) {
  std::vector<int> types{row == 0 ? 0 : 1};
  if (row == count - 1) types.push_back(2);
  return types;
}

void drawLines(ui::TableViewCell& cell, const CellLineTool& lines, int row, int count) {
  lines.addCellLines(cell, lineTypes(row, count));
}

void addRefreshers(ui::TableView& table, std::function<void()> first, std::function<void()> more) {
  table.setRefreshHeader(ui::RefreshHeader::create(std::move(first)));
  table.setRefreshFooter(ui::RefreshFooter::create(std::move(more)));
}

// Ends both controls without asking which one started the load, so callers need not remember it.
void endRefreshing(ui::TableView& table) {
  if (auto header = table.refreshHeader()) header->endRefreshing();
  if (auto footer = table.refreshFooter()) footer->endRefreshing();
}

void showLoader(ui::TableView& table, bool shown) {
  if (auto footer = table.refreshFooter()) footer->setHidden(!shown);
}

void showLoadFailed(BasicViewController& screen, const std::shared_ptr<ui::TableView>& table,
                    std::function<bool()> isEmpty) {
  HudHelper::showMessage(ReferencesTexts::HandbookList::kLoadFailed);
  std::weak_ptr<BasicViewController> weakScreen = screen.weakSelf<BasicViewController>();
  std::weak_ptr<ui::TableView> weakTable = table;
  base::dispatch::after(kLoadFailedSeconds, [weakScreen, weakTable, isEmpty = std::move(isEmpty)] {
    HudHelper::hideHUD();
    auto shown = weakScreen.lock();
    auto list = weakTable.lock();
    // isEmpty is called only while the screen and table live, and only now, so rows that arrived
    // during the message keep the placeholder away.
    if (shown && list && isEmpty()) shown->addSubviewWithNoData(list, BasicViewController::kNetworkErrorTag);
  });
}

void showNoMore(const std::shared_ptr<ui::TableView>& table, bool hideLoaderLater) {
  HudHelper::showMessage(ReferencesTexts::HandbookList::kNoMore);
  if (!hideLoaderLater) showLoader(*table, false);
  std::weak_ptr<ui::TableView> weakTable = table;
  // The message is taken down in either case; the flag only decides whether the loader goes with
  // it or has gone already.
  base::dispatch::after(kNoMoreSeconds, [weakTable, hideLoaderLater] {
    HudHelper::hideHUD();
    if (auto list = weakTable.lock(); list && hideLoaderLater) showLoader(*list, false);
  });
}

}  // namespace HandbookRows
