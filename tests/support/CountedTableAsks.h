#pragma once
// Stands between a table and the delegate its screen gave it: every question the table asks
// goes on to the screen's delegate and its answer comes back unchanged, and the rows' heights
// asked are counted. What a page of a long list costs the table is then counted work, not
// time: the heights of its own rows, or of every row listed.

#include <memory>
#include <optional>

#include "ui/TableView.h"
#include "ui/TableViewDelegate.h"

namespace testing_support {

class CountedTableAsks : public ui::TableViewDelegate {
 public:
  // Stands between `table` and its delegate from now on; the table holds it weakly, as it
  // held the screen's, so the caller keeps it.
  static std::shared_ptr<CountedTableAsks> between(ui::TableView& table) {
    auto counted = std::make_shared<CountedTableAsks>();
    counted->screen_ = table.tableDelegate();
    table.setDelegate(counted);
    return counted;
  }

  // The rows' heights asked so far.
  int rowHeights = 0;
  // The heights of the sections' headers and footers asked so far.
  int sectionHeights = 0;

  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    ++rowHeights;
    auto screen = screen_.lock();
    return screen ? screen->heightForRowAtIndexPath(table, path) : std::nullopt;
  }
  std::optional<double> estimatedHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto screen = screen_.lock();
    return screen ? screen->estimatedHeightForRowAtIndexPath(table, path) : std::nullopt;
  }
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override {
    ++sectionHeights;
    auto screen = screen_.lock();
    return screen ? screen->heightForHeaderInSection(table, section) : std::nullopt;
  }
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override {
    ++sectionHeights;
    auto screen = screen_.lock();
    return screen ? screen->heightForFooterInSection(table, section) : std::nullopt;
  }
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override {
    auto screen = screen_.lock();
    return screen ? screen->viewForHeaderInSection(table, section) : nullptr;
  }
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override {
    auto screen = screen_.lock();
    return screen ? screen->viewForFooterInSection(table, section) : nullptr;
  }
  void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& path) override {
    if (auto screen = screen_.lock()) screen->willDisplayCell(table, cell, path);
  }
  void didEndDisplayingCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& path) override {
    if (auto screen = screen_.lock()) screen->didEndDisplayingCell(table, cell, path);
  }
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    if (auto screen = screen_.lock()) screen->didSelectRowAtIndexPath(table, path);
  }
  void scrollViewDidScroll(ui::ScrollView& view) override {
    if (auto screen = screen_.lock()) screen->scrollViewDidScroll(view);
  }

 private:
  std::weak_ptr<ui::TableViewDelegate> screen_;
};

}  // namespace testing_support
