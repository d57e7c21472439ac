#include "Questions/QuestionAreaFromReplyTableViewCell.h"

#include "ui/TableView.h"

namespace {

constexpr double kLabelX = 14;
// A short text's bubble: the text and this much around it, the tail included.
constexpr double kNarrowExtra = 25;

}  // namespace

std::shared_ptr<QuestionAreaFromReplyTableViewCell> QuestionAreaFromReplyTableViewCell::cellWithTableView(
    ui::TableView& tableView) {
  if (auto cell =
          std::dynamic_pointer_cast<QuestionAreaFromReplyTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<QuestionAreaFromReplyTableViewCell>();
}

QuestionAreaFromReplyTableViewCell::QuestionAreaFromReplyTableViewCell()
    : QuestionBubbleCell(Side::Asker, kReuseIdentifier) {}

void QuestionAreaFromReplyTableViewCell::loadAskData(const QuestionAreaAskDataModel& model) {
  loadAvatar(model.replyPhoto);
  showText(model.content, kLabelX, kNarrowExtra);
}
