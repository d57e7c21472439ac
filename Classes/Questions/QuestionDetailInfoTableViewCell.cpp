/*
 * Builds the card from top to bottom: loadData clears the previous labels, places captions and
 * texts by a running lower edge, and derives the bubble and the cell height from where the last
 * text ends. Section heights come from measuring the text first, so a label's frame is final when
 * it is added.
 */
#include "Questions/QuestionDetailInfoTableViewCell.h"

#include "Account/DoctorInfo.h"
#include "Questions/QuestionTextLayout.h"
#include "Questions/QuestionsTexts.h"
#include "base/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

namespace questionsDetailTexts = QuestionsTexts::Detail;
namespace layout = QuestionTextLayout;

constexpr double kLeft = 14;
constexpr double kValueLeft = 78;
constexpr double kCaptionWidth = 70;
constexpr double kValueWidth = 172;
constexpr double kLineHeight = 21;
// The department line runs from 8 to 29, so the patient line starts at 34 beneath it; without a
// department it moves up to 5.
constexpr double kTopWithDepartment = 34;
constexpr double kTopWithoutDepartment = 5;
// From the top of a section to its caption, and from a caption to its text.
constexpr double kSectionGap = 5;
constexpr double kCaptionToText = 26;
constexpr double kCardWidth = kLeft + layout::kTextWidth + kLeft;
// Below the last text, within the bubble.
constexpr double kBubbleBottom = 8;
constexpr int kExpert = 2;

}  // namespace

QuestionDetailInfoTableViewCell::QuestionDetailInfoTableViewCell()
    : QuestionBubbleCell(Side::Asker, kReuseIdentifier) {}

// Returns the label so that the caller can limit its lines or replace the plain text with a spaced
// one.
std::shared_ptr<ui::Label> QuestionDetailInfoTableViewCell::add(const ui::Rect& frame, const std::string& text,
                                                                bool caption) {
  std::shared_ptr<ui::Label> label = caption ? ui::Label::create() : layout::textLabel();
  label->setFrame(frame);
  label->setFont(ui::Font::systemFont(layout::kFontSize));
  label->setTextColor(caption ? layout::accent() : layout::greyText());
  label->setText(text);
  bodyView_->addSubview(label);
  return label;
}

void QuestionDetailInfoTableViewCell::loadData(const QuestionInfoModel& model) {
  loadAvatar(model.photo);
  // The card is laid out afresh for every question; only the background stays.
  const auto standing = bodyView_->subviews();
  // `standing` is a copy of the list, so removing views does not disturb the loop.
  for (const auto& view : standing)
    if (view.get() != static_cast<ui::View*>(chatBgImageView_.get())) view->removeFromSuperview();

  const bool expert = base::intValue(DoctorInfo::doctorInfo().isjob) == kExpert;
  double top = kTopWithoutDepartment;
  if (!expert) {
    add({kLeft, 8, kCaptionWidth, kLineHeight}, questionsDetailTexts::kDepartmentCaption, true);
    // Held to one line, because the patient line below has a fixed place and would be overlapped
    // by a second one.
    add({kValueLeft, 8, kValueWidth, kLineHeight}, model.subject_pidName + "-" + model.subjectName, false)
        ->setNumberOfLines(1);
    top = kTopWithDepartment;
  }
  add({kLeft, top, kCaptionWidth, kLineHeight}, questionsDetailTexts::kPatientCaption, true);
  add({kValueLeft, top, kValueWidth, kLineHeight}, model.sex + " " + model.age, false)->setNumberOfLines(1);
  add({kLeft, top + kCaptionToText, kCaptionWidth, kLineHeight}, questionsDetailTexts::kDescriptionCaption, true);

  // This label is kept between loads: the loop above took it off the card, and it is added again
  // below with its new text and height.
  if (!questionInfoLabel_) questionInfoLabel_ = layout::textLabel();
  const ui::Size description = layout::measure(model.detail_1);
  questionInfoLabel_->setAttributedText(layout::spaced(model.detail_1));
  // With a department, top is 34: the description's caption stands at 60 and its text at 86.
  questionInfoLabel_->setFrame({kLeft, top + 2 * kCaptionToText, layout::kTextWidth, description.height});
  bodyView_->addSubview(questionInfoLabel_);
  double bottom = questionInfoLabel_->frame().maxY();

  for (const auto& [caption, text] : {std::pair{questionsDetailTexts::kTreatmentCaption, &model.detail_2},
                                      std::pair{questionsDetailTexts::kWishCaption, &model.detail_3}}) {
    // A part the asker left empty takes no space, and the next one moves up.
    if (text->empty()) continue;
    add({kLeft, bottom + kSectionGap, layout::kTextWidth, kLineHeight}, caption, true);
    const ui::Size size = layout::measure(*text);
    // Added without text because the spaced text set next replaces it. If the text above ends at
    // 200, the caption stands at 205 and this text at 231.
    auto label = add({kLeft, bottom + kSectionGap + kCaptionToText, layout::kTextWidth, size.height}, "", false);
    label->setAttributedText(layout::spaced(*text));
    bottom = label->frame().maxY();
  }

  placeBubble(kCardWidth, bottom + kBubbleBottom);
  // The height is set here rather than in a layout pass, because the table reads the frame right
  // after loadData. With the last text ending at 200, the bubble gets 208 and the cell 218.
  ui::Rect frame = this->frame();
  frame.size.height = bottom + kBottomMargin;
  setFrame(frame);
  setNeedsLayout();
}
