/*
 * Serves the rows to the table, choosing a cell by the type a row holds and, for follow-ups, by
 * who wrote it. cellForRowAtIndexPath and heightForRowAtIndexPath make the same choice separately,
 * so a change to one needs the same change in the other, or rows get the height of a different
 * cell. setRows just replaces the data; the table has to be reloaded afterwards to ask for it.
 */
#include "Questions/QuestionDetailTable.h"

#include "Questions/QuestionAreaFromReplyTableViewCell.h"
#include "Questions/QuestionAreaImageTableViewCell.h"
#include "Questions/QuestionAreaReplyTableViewCell.h"
#include "Questions/QuestionDetailInfoTableViewCell.h"
#include "Questions/ReusableCell.h"
#include "Questions/TimeTableViewCell.h"
#include "ui/TableView.h"

namespace {

// Creates the measuring cell at first use and stores it through the reference in the caller's
// member. It is marked as sizing before it is first loaded.
template <typename Cell>
std::shared_ptr<Cell> sizingCell(std::shared_ptr<Cell>& kept) {
  if (!kept) {
    kept = std::make_shared<Cell>();
    kept->setSizing(true);
  }
  return kept;
}

}  // namespace

void QuestionDetailTable::setRows(std::vector<QuestionDetailRows::Row> rows, std::string pid) {
  rows_ = std::move(rows);
  pid_ = std::move(pid);
}

// False for rows other than follow-ups, the doctor's main reply included; that one is recognised
// by its own type.
bool QuestionDetailTable::isDoctors(const QuestionDetailRows::Row& row) const {
  auto ask = std::get_if<QuestionAreaAskDataModel>(&row);
  return ask && ask->reply_uid == pid_;
}

int QuestionDetailTable::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(rows_.size()); }

std::shared_ptr<ui::TableViewCell> QuestionDetailTable::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& path) {
  // at() throws on an index outside the rows instead of reading past them.
  const auto& row = rows_.at(static_cast<std::size_t>(path.row));
  if (auto time = std::get_if<std::string>(&row)) {
    auto cell = reusableCell<TimeTableViewCell>(tableView);
    cell->loadData(*time);
    return cell;
  }
  if (auto question = std::get_if<QuestionInfoModel>(&row)) {
    auto cell = reusableCell<QuestionDetailInfoTableViewCell>(tableView);
    cell->loadData(*question);
    return cell;
  }
  if (auto picture = std::get_if<QuestionInfoImageModel>(&row)) {
    auto cell = reusableCell<QuestionAreaImageTableViewCell>(tableView);
    cell->setQuestionInfoImageModel(*picture);
    cell->loadData();
    return cell;
  }
  if (auto reply = std::get_if<QuestionAreaReplyModel>(&row)) {
    auto cell = reusableCell<QuestionAreaReplyTableViewCell>(tableView);
    cell->loadReplyData(*reply);
    return cell;
  }
  // Follow-ups are what remains here. A type newly added to Row needs its own branch above, since
  // std::get throws when the row holds something else.
  const auto& ask = std::get<QuestionAreaAskDataModel>(row);
  if (isDoctors(row)) {
    // The doctor's follow-ups share the cell class of the main reply and differ in the load call.
    auto cell = reusableCell<QuestionAreaReplyTableViewCell>(tableView);
    cell->loadAskData(ask);
    return cell;
  }
  auto cell = reusableCell<QuestionAreaFromReplyTableViewCell>(tableView);
  cell->setModel(ask);
  cell->loadAskData(ask);
  return cell;
}

std::optional<double> QuestionDetailTable::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const auto& row = rows_.at(static_cast<std::size_t>(path.row));
  // Fixed heights come first and need no layout.
  if (std::holds_alternative<std::string>(row)) return TimeTableViewCell::kHeight;
  if (std::holds_alternative<QuestionInfoImageModel>(row)) return QuestionAreaImageTableViewCell::kHeight;
  if (auto question = std::get_if<QuestionInfoModel>(&row)) {
    auto cell = sizingCell(sizingCard_);
    cell->loadData(*question);
    return cell->frame().height();
  }
  if (auto reply = std::get_if<QuestionAreaReplyModel>(&row)) {
    // This one cell measures both main replies and the doctor's follow-ups, so it has to be loaded
    // with the row before its height is read.
    auto cell = sizingCell(sizingDoctor_);
    cell->loadReplyData(*reply);
    return cell->frame().height();
  }
  const auto& ask = std::get<QuestionAreaAskDataModel>(row);
  if (isDoctors(row)) {
    auto cell = sizingCell(sizingDoctor_);
    cell->loadAskData(ask);
    return cell->frame().height();
  }
  auto cell = sizingCell(sizingAsker_);
  cell->loadAskData(ask);
  return cell->frame().height();
}

void QuestionDetailTable::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  // A touch on a row has no action of its own; this takes the highlight away again.
  tableView.deselectRowAtIndexPath(path, true);
}
