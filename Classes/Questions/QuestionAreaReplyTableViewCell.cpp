/*
 * Fills a doctor-side bubble from either of two models: both loaders set the avatar and then the
 * text with the same offset and padding, and only the reply's text passes through withoutBold
 * first.
 */
#include "Questions/QuestionAreaReplyTableViewCell.h"

#include "Questions/QuestionTextLayout.h"

namespace {

constexpr double kLabelX = 7;
// A short text's bubble: the text and this much around it.
constexpr double kNarrowExtra = 20;

}  // namespace

QuestionAreaReplyTableViewCell::QuestionAreaReplyTableViewCell() : QuestionBubbleCell(Side::Doctor, kReuseIdentifier) {}

void QuestionAreaReplyTableViewCell::loadReplyData(const QuestionAreaReplyModel& model) {
  loadAvatar(model.doc_photo);
  showText(QuestionTextLayout::withoutBold(model.rep_content), kLabelX, kNarrowExtra);
}

void QuestionAreaReplyTableViewCell::loadAskData(const QuestionAreaAskDataModel& model) {
  loadAvatar(model.replyPhoto);
  showText(model.content, kLabelX, kNarrowExtra);
}
