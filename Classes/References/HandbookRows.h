#pragma once
// What the lists of the drug reference and the examination handbook share: the one-label
// row, its separator lines, the pull-down and pull-up of a list, and the messages of a
// refused reply and of the end of the data.

#include <functional>
#include <memory>
#include <vector>

#include "ui/Geometry.h"

namespace ui {
class Label;
class TableView;
class TableViewCell;
class View;
}  // namespace ui

class BasicViewController;
class CellLineTool;

namespace HandbookRows {

inline constexpr double kRowHeight = 44;
inline constexpr double kLoadFailedSeconds = 0.8;
inline constexpr double kNoMoreSeconds = 0.5;

// The row's one label, added to `contentView`.
std::shared_ptr<ui::Label> rowLabel(ui::View& contentView);
void layOut(ui::Label& label, const ui::Rect& bounds);
// The separator types of row `row` of `count`: 0 on the first, 1 on every later one, and 2
// in addition on the last.
std::vector<int> lineTypes(int row, int count);
// Gives `cell` the lines of row `row` of `count`, in place of those of the row it showed before.
void drawLines(ui::TableViewCell& cell, const CellLineTool& lines, int row, int count);

// The pull-down runs `first`, the pull-up `more`.
void addRefreshers(ui::TableView& table, std::function<void()> first, std::function<void()> more);
void endRefreshing(ui::TableView& table);
void showLoader(ui::TableView& table, bool shown);

// "加载失败" for 0.8 s; then, while the screen and table live, the network placeholder
// (501) over `table` when `isEmpty` says the list is still empty.
void showLoadFailed(BasicViewController& screen, const std::shared_ptr<ui::TableView>& table,
                    std::function<bool()> isEmpty);
// "没有多余数据" for 0.5 s; the pull-up loader hidden now, or when the message goes.
void showNoMore(const std::shared_ptr<ui::TableView>& table, bool hideLoaderLater);

}  // namespace HandbookRows
