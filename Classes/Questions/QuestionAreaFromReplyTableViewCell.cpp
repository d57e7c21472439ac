#include "Questions/QuestionAreaFromReplyTableViewCell.h"

namespace {

constexpr double kLabelX = 14;
// A short text's bubble: the text and this much around it, the tail included.
constexpr double kNarrowExtra = 25;

}  // namespace

QuestionAreaFromReplyTableViewCell::QuestionAreaFromReplyTableViewCell()
    : QuestionBubbleCell(Side::Asker, kReuseIdentifier) {}

void QuestionAreaFromReplyTableViewCell::loadAskData(const QuestionAreaAskDataModel& model) {
  loadAvatar(model.replyPhoto);
  showText(model.content, kLabelX, kNarrowExtra);
}
