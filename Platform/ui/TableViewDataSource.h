#pragma once
// Tells a table what it shows: sections, rows and the cell of each row, titles of section
// headers and footers, the section index, and takes the edits the user commits. Only the
// row count and the cells must be given.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

namespace ui {

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;

  virtual int numberOfSections(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView&, int section) = 0;
  // Take a cell from TableView::dequeueReusableCell when there is one.
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;

  virtual std::optional<std::string> titleForHeaderInSection(TableView&, int /*section*/) { return std::nullopt; }
  virtual std::optional<std::string> titleForFooterInSection(TableView&, int /*section*/) { return std::nullopt; }

  // The index along the right edge; TableView::kIndexSearch stands for the search symbol.
  virtual std::vector<std::string> sectionIndexTitles(TableView&) { return {}; }
  // The section a touched index title scrolls to; by default the title's position. A
  // section out of range for the search symbol scrolls to the top of the table.
  virtual int sectionForSectionIndexTitle(TableView&, const std::string& /*title*/, int index) { return index; }

  // Rows are editable (swipe-to-delete, the controls of editing mode) only where this says
  // so; the phone made them editable once the data source took commits.
  virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
  // The user confirmed a delete or an insert: change the data, then update the table.
  virtual void commitEditingStyle(TableView&, TableViewCell::EditingStyle, const IndexPath&) {}
};

}  // namespace ui
