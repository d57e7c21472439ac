#pragma once
// Hears and shapes a table: row, header and footer heights and views, display, selection
// and editing. Every method is optional; an empty answer (nullopt, nullptr) means the
// table's own setting. It is a scroll view delegate too.

#include <memory>
#include <optional>
#include <string>

#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {

class TableView;
class View;

class TableViewDelegate : public virtual ScrollViewDelegate {
 public:
  virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  // A row's height until it is first shown (only asked when the table estimates heights).
  virtual std::optional<double> estimatedHeightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  // In a grouped table a height of exactly 0 means the table's default, as on the phone.
  virtual std::optional<double> heightForHeaderInSection(TableView&, int /*section*/) { return std::nullopt; }
  virtual std::optional<double> heightForFooterInSection(TableView&, int /*section*/) { return std::nullopt; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int /*section*/) { return nullptr; }

  virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}

  virtual bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
  // The row to select instead, or nullopt to select none.
  virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& path) { return path; }
  virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual std::optional<IndexPath> willDeselectRowAtIndexPath(TableView&, const IndexPath& path) { return path; }
  virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) {}

  virtual TableViewCell::EditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
    return TableViewCell::EditingStyle::Delete;
  }
  virtual std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) {
    return std::nullopt;
  }
  // Around a swipe-to-delete.
  virtual void willBeginEditingRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual void didEndEditingRowAtIndexPath(TableView&, const IndexPath&) {}
};

}  // namespace ui
