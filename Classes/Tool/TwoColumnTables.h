#pragma once
// The two lists side by side of the two-column pickers (regions, diseases, schools, majors,
// departments): their set-up, their layout, their rows and their reload.

#include <memory>

#include "ui/Geometry.h"

namespace ui {
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;
}  // namespace ui

class BasicViewController;
class CellLineTool;
class ChooseCell;
class DataTwiceCell;

class TwoColumnTables {
 public:
  // Tags both tables, drops their separators, makes `owner` their data source and
  // delegate, and adds them to `parent`.
  template <typename Owner>
  static void install(ui::View& parent, const std::shared_ptr<ui::TableView>& left, int leftTag,
                      const std::shared_ptr<ui::TableView>& right, int rightTag, const std::shared_ptr<Owner>& owner) {
    install(parent, left, leftTag, right, rightTag, std::shared_ptr<ui::TableViewDataSource>(owner),
            std::shared_ptr<ui::TableViewDelegate>(owner));
  }
  static void install(ui::View& parent, const std::shared_ptr<ui::TableView>& left, int leftTag,
                      const std::shared_ptr<ui::TableView>& right, int rightTag,
                      const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                      const std::shared_ptr<ui::TableViewDelegate>& delegate);
  // The left list takes kLeftShare of `bounds`' width, the right one the rest; both are full height.
  static void layout(const ui::Rect& bounds, ui::TableView& left, ui::TableView& right);
  // Row `row` of the `count` rows of the left list, reused or new with full-width separators.
  // `plainSelection`: a white selected background and the blue selection style.
  static std::shared_ptr<DataTwiceCell> leftCell(ui::TableView& table, int row, int count, bool plainSelection);
  // Row `row` of the `count` rows of the right list, reused or new with the separators of `lines`.
  static std::shared_ptr<ChooseCell> rightCell(ui::TableView& table, const CellLineTool& lines, int row, int count);
  // Reloads `table`; an empty one shows the screen's no-data view over it.
  static void reload(BasicViewController& screen, const std::shared_ptr<ui::TableView>& table, bool empty);
};
