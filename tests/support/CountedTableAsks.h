#pragma once
// Stands between a table and the delegate and data source its screen gave it: every question
// the table asks goes on to the screen and its answer comes back unchanged, and the rows'
// heights and the sections' rows asked are counted. What a page of a long list costs the table
// is then counted work, not time: the heights and counts of its own rows and sections, or of
// every one listed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace testing_support {

class CountedTableAsks : public ui::TableViewDelegate, public ui::TableViewDataSource {
 public:
  // Stands between `table` and its delegate and data source from now on; the table holds it
  // weakly, as it held the screen's, so the caller keeps it.
  static std::shared_ptr<CountedTableAsks> between(ui::TableView& table) {
    auto counted = std::make_shared<CountedTableAsks>();
    counted->screen_ = table.tableDelegate();
    counted->source_ = table.dataSource();
    table.setDelegate(counted);
    table.setDataSource(counted);
    return counted;
  }

  // The rows' heights asked so far.
  int rowHeights = 0;
  // The heights of the sections' headers and footers asked so far.
  int sectionHeights = 0;
  // The sections whose rows were counted so far.
  int sectionRows = 0;

  int numberOfSections(ui::TableView& table) override {
    auto source = source_.lock();
    return source ? source->numberOfSections(table) : 0;
  }
  int numberOfRowsInSection(ui::TableView& table, int section) override {
    ++sectionRows;
    auto source = source_.lock();
    return source ? source->numberOfRowsInSection(table, section) : 0;
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto source = source_.lock();
    return source ? source->cellForRowAtIndexPath(table, path) : nullptr;
  }
  std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override {
    auto source = source_.lock();
    return source ? source->titleForHeaderInSection(table, section) : std::nullopt;
  }
  std::optional<std::string> titleForFooterInSection(ui::TableView& table, int section) override {
    auto source = source_.lock();
    return source ? source->titleForFooterInSection(table, section) : std::nullopt;
  }
  std::vector<std::string> sectionIndexTitles(ui::TableView& table) override {
    auto source = source_.lock();
    return source ? source->sectionIndexTitles(table) : std::vector<std::string>{};
  }
  int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override {
    auto source = source_.lock();
    return source ? source->sectionForSectionIndexTitle(table, title, index) : index;
  }
  bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto source = source_.lock();
    return source && source->canEditRowAtIndexPath(table, path);
  }
  void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                          const ui::IndexPath& path) override {
    if (auto source = source_.lock()) source->commitEditingStyle(table, style, path);
  }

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
  std::weak_ptr<ui::TableViewDataSource> source_;
};

}  // namespace testing_support
