// The cells of a question's conversation and of its action panel: the card's frames and
// height, bubbles as wide as short texts, replies measured without their markers, time
// pills, a picture opening full screen, and the panel item's touch.

#include <memory>
#include <string>

#include "Questions/QuestionAreaFromReplyTableViewCell.h"
#include "Questions/QuestionAreaImageTableViewCell.h"
#include "Questions/QuestionAreaReplyTableViewCell.h"
#include "Questions/QuestionDetailInfoTableViewCell.h"
#include "Questions/QuestionInfoCollectionViewCell.h"
#include "Questions/TimeTableViewCell.h"
#include "QuestionsFixture.h"
#include "Tool/PhotoBrowser.h"
#include "Tool/PhotoBrowserToolbar.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/TextMeasure.h"

namespace questions_test {
namespace {

using base::Value;

// One, two and three lines of 14-point text with 5 points between lines.
constexpr const char* kOneLine = "咳嗽两周。";
// Twenty characters at 14 points make 280 points, more than the card's 236. Sixteen fit on a line
// (224), so the text breaks into 16 + 4.
constexpr const char* kTwoLines = "一二三四五六七八九十一二三四五六七八九十";
// Forty characters break into 16 + 16 + 8 at the same width.
constexpr const char* kThreeLines = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
constexpr double kOneLineHeight = 16.8;
constexpr double kTwoLinesHeight = 38.6;
constexpr double kThreeLinesHeight = 60.4;

// Frames measured from text carry the rounding of the sums that placed them.
void expectNear(const ui::Rect& actual, const ui::Rect& expected) {
  EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
  EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
  EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
  EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// Cells are filled by hand, without a table, so the frames read back are those the load methods
// leave. The two tests that tap also add the cell to the hosted root view, since a tap has to find
// its target on screen.
class QuestionCellsTest : public QuestionsTest {
 protected:
  // The texts take one, two and three lines, so a section placed by another section's height shows
  // up as a wrong number.
  QuestionInfoModel card() const {
    QuestionInfoModel model;
    model.subject_pidName = "内科";
    model.subjectName = "心血管内科";
    model.sex = "男";
    model.age = "52岁";
    model.detail_1 = kOneLine;
    model.detail_2 = kTwoLines;
    model.detail_3 = kThreeLines;
    return model;
  }

  // What a cell shows: a table cell's content view stands in it only once a table shows it.
  static std::shared_ptr<ui::View> contentOf(const std::shared_ptr<ui::View>& cell) {
    if (auto row = std::dynamic_pointer_cast<ui::TableViewCell>(cell)) return row->contentView();
    return cell;
  }
  // The frame of the cell's label showing `text`.
  static ui::Rect frameOf(const std::shared_ptr<ui::View>& cell, const std::string& text) {
    // The first label with exactly this text wins. Its frame is in the coordinates of its own
    // superview, not of the cell.
    for (const auto& label : allIn<ui::Label>(contentOf(cell)))
      if (label->text() == text) return label->frame();
    // The failure is recorded but does not stop the test: the caller goes on with an empty rect,
    // so its own comparison usually fails right after this one.
    ADD_FAILURE() << "no label shows " << text;
    return {};
  }
  // The bubble: the view holding the bubble's background picture.
  static ui::Rect bubbleOf(const std::shared_ptr<ui::View>& cell) {
    // The picture is recognised by the "chat_" prefix of its name, which both sides' bubbles must
    // keep for this search to work.
    for (const auto& image : allIn<ui::ImageView>(contentOf(cell)))
      if (image->image() && image->image()->name().starts_with("chat_")) return image->superview()->frame();
    ADD_FAILURE() << "no bubble";
    return {};
  }
};

// One-line rows step by 26, a height of 21 and a gap of 5: 8, 34, 60, 86. A free text ends its
// section; the next heading follows 5 below and its text 31 below. With these texts the last one
// ends at 263.8, and the card is 115.8 + 166 = 281.8 high, which leaves 18 under it.
TEST_F(QuestionCellsTest, TheCardLaysItsSectionsOutFromTheTopAndIsAsHighAsItsTexts) {
  signIn();
  auto doctorCard = std::make_shared<QuestionDetailInfoTableViewCell>();
  doctorCard->loadData(card());
  expectNear(frameOf(doctorCard, "问题科室:"), {14, 8, 70, 21});
  expectNear(frameOf(doctorCard, "内科-心血管内科"), {78, 8, 172, 21});
  expectNear(frameOf(doctorCard, "患者信息:"), {14, 34, 70, 21});
  expectNear(frameOf(doctorCard, "男 52岁"), {78, 34, 172, 21});
  expectNear(frameOf(doctorCard, "病情描述:"), {14, 60, 70, 21});
  expectNear(frameOf(doctorCard, kOneLine), {14, 86, 236, kOneLineHeight});
  const double b1 = 86 + kOneLineHeight;
  expectNear(frameOf(doctorCard, "曾经治疗情况和效果:"), {14, b1 + 5, 236, 21});
  expectNear(frameOf(doctorCard, kTwoLines), {14, b1 + 31, 236, kTwoLinesHeight});
  const double b2 = b1 + 31 + kTwoLinesHeight;
  expectNear(frameOf(doctorCard, "想得到怎样的帮助:"), {14, b2 + 5, 236, 21});
  expectNear(frameOf(doctorCard, kThreeLines), {14, b2 + 31, 236, kThreeLinesHeight});
  const double texts = kOneLineHeight + kTwoLinesHeight + kThreeLinesHeight;
  EXPECT_NEAR(doctorCard->frame().height(), texts + 166, 1e-9);

  // The model stays the same, so the different layout comes from the signed-in account. Sign in
  // before the cell is loaded.
  signIn({{"isjob", "2"}});
  auto expertCard = std::make_shared<QuestionDetailInfoTableViewCell>();
  expertCard->loadData(card());
  // An expert answers across departments: the card has none.
  expectNear(frameOf(expertCard, "患者信息:"), {14, 5, 70, 21});
  // Without the department row the content starts at 5 instead of 8 and loses a step of 26, so the
  // first text moves up by 29, from 86 to 57. The height shrinks by the same 29, from 166 to 137
  // beyond the texts.
  EXPECT_NEAR(frameOf(expertCard, kOneLine).minY(), 57, 1e-9);
  EXPECT_NEAR(expertCard->frame().height(), texts + 137, 1e-9);
  for (const auto& label : allIn<ui::Label>(contentOf(expertCard))) EXPECT_NE(label->text(), "问题科室:");
}

// One cell is loaded twice, as happens when a table reuses it: labels of the first load must not
// survive the second.
TEST_F(QuestionCellsTest, SectionsWithoutTextAreLeftOutAndAReloadedCardHoldsOnlyItsNewSections) {
  signIn();
  auto cell = std::make_shared<QuestionDetailInfoTableViewCell>();
  cell->loadData(card());
  QuestionInfoModel shorter = card();
  shorter.detail_2 = "";
  cell->loadData(shorter);
  int treatment = 0;
  // The labels are counted here because frameOf would report a failure for a missing one.
  for (const auto& label : allIn<ui::Label>(contentOf(cell))) treatment += label->text() == "曾经治疗情况和效果:";
  EXPECT_EQ(treatment, 0);
  // The last heading takes the place of the section left out, at 107.8.
  EXPECT_NEAR(frameOf(cell, "想得到怎样的帮助:").minY(), 86 + kOneLineHeight + 5, 1e-9);
  // A missing section saves its text, its heading with the gap below (26) and the gap above (5).
  EXPECT_NEAR(cell->frame().height(), kOneLineHeight + kThreeLinesHeight + 166 - 26 - 5, 1e-9);
}

// A bubble is its text plus fixed margins: 7 left and 13 right on the doctor's side, 14 and 11 on
// the asker's. One Chinese character is as wide as two Latin letters here, 14 points. The
// 20-character text wraps at sixteen, so its bubble stops growing at 224 plus margins.
TEST_F(QuestionCellsTest, ShortTextsGetNarrowBubblesOnEitherSide) {
  auto doctor = std::make_shared<QuestionAreaReplyTableViewCell>();
  auto asker = std::make_shared<QuestionAreaFromReplyTableViewCell>();
  const struct {
    const char* text;
    double width;
  } cases[] = {{"好", 14}, {"ok", 14}, {"一二三四五六七八九十", 140}, {kTwoLines, 224}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    doctor->loadAskData({c.text, 0, kPid, ""});
    EXPECT_DOUBLE_EQ(bubbleOf(doctor).width(), c.width + 20);
    EXPECT_EQ(frameOf(doctor, c.text).origin, (ui::Point{7, 5}));
    asker->loadAskData({c.text, 0, "501", ""});
    EXPECT_DOUBLE_EQ(bubbleOf(asker).width(), c.width + 25);
    EXPECT_EQ(frameOf(asker, c.text).origin, (ui::Point{14, 5}));
  }
  // The cell still holds the last case, the two-line text, so this check depends on the order of
  // the cases: 38.6 + 18 = 56.6.
  EXPECT_DOUBLE_EQ(doctor->frame().height(), kTwoLinesHeight + 18);
}

// The cell has two ways in: loadReplyData strips the markers before it measures, loadAskData keeps
// them. Measuring the raw reply would make the bubble wider than the four characters it shows, 4 x
// 14 = 56.
TEST_F(QuestionCellsTest, TheReplyIsShownAndMeasuredWithoutItsMarkersAndAnEmptyOneIsEighteenHigh) {
  auto cell = std::make_shared<QuestionAreaReplyTableViewCell>();
  cell->loadReplyData({"<b>少量</b>饮用", 0, ""});
  EXPECT_NEAR(frameOf(cell, "少量饮用").height(), kOneLineHeight, 1e-9);
  EXPECT_DOUBLE_EQ(bubbleOf(cell).width(), 56 + 20) << "four characters, not the markers";
  EXPECT_DOUBLE_EQ(cell->frame().height(), kOneLineHeight + 18);

  cell->loadAskData({"<b>照写</b>", 0, kPid, ""});
  EXPECT_NEAR(frameOf(cell, "<b>照写</b>").height(), kOneLineHeight, 1e-9) << "a follow-up answer is shown as written";

  // An empty text adds no height, so what remains is the 18 points around the bubble's text.
  cell->loadReplyData({"", 0, ""});
  EXPECT_DOUBLE_EQ(cell->frame().height(), 18);
}

TEST_F(QuestionCellsTest, TheTimePillIsAsWideAsItsTextAndAMargin) {
  auto cell = std::make_shared<TimeTableViewCell>();
  // The width of 375 puts the expected centre at 187.5.
  cell->setFrame({0, 0, 375, 30});
  for (const char* text : {"08:55", "昨天 23:59", "25-3-7 08:00"}) {
    cell->loadData(text);
    const ui::Rect frame = frameOf(cell, text);
    // The expected width comes from the same text measure at 14 points, so digits and Chinese
    // characters need no widths written out here.
    EXPECT_DOUBLE_EQ(frame.width(), ui::TextMeasure::sizeWithFont(text, ui::Font::systemFont(14)).width + 10) << text;
    EXPECT_DOUBLE_EQ(frame.midX(), 187.5) << text;
  }
}

TEST_F(QuestionCellsTest, APictureOpensFullScreenToLookAtOnly) {
  hostStack();
  auto cell = std::make_shared<QuestionAreaImageTableViewCell>();
  cell->setFrame({0, 200, 375, 80});
  // loadData takes no argument and works from the model, so the model has to be set first.
  cell->setQuestionInfoImageModel({"", 0, ""});
  cell->loadData();
  root->view()->addSubview(cell);
  cell->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(cell->frame().height(), 80);
  auto picture = allIn<ui::ImageView>(contentOf(cell));
  std::shared_ptr<ui::ImageView> shownPicture;
  // The cell holds several image views, such as the bubble's background; the one that accepts
  // touches is the picture to tap.
  for (const auto& image : picture)
    if (image->isUserInteractionEnabled()) shownPicture = image;
  ASSERT_TRUE(shownPicture);
  ASSERT_TRUE(harness.tap(std::static_pointer_cast<ui::View>(shownPicture))) << harness.lastError();
  // The browser opens with an animation, which has to end before the toolbar is looked up.
  finishAnimations();
  auto toolbar = harness.find<PhotoBrowserToolbar>();
  ASSERT_TRUE(toolbar) << "the browser stands over the window";
  EXPECT_EQ(toolbar->flag(), PhotoBrowser::kNoRemove);
  EXPECT_EQ(harness.findShowing("删除"), nullptr);
}

TEST_F(QuestionCellsTest, APanelItemIsOneButtonNamedAfterItThatPostsItsName) {
  hostStack();
  // The log must exist before the tap, or it would miss the post.
  NotificationLog log("alert.actionSheet");
  auto cell = std::make_shared<QuestionInfoCollectionViewCell>();
  cell->setFrame({0, 200, 91, 100});
  // The first value is the item's name, shown and posted; the second names its picture.
  cell->setDict({"举报", "report"});
  cell->loadData();
  root->view()->addSubview(cell);
  cell->layoutIfNeeded();
  EXPECT_TRUE(harness.findPicture("report"));
  auto button = firstIn<ui::Button>(cell);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->frame(), (ui::Rect{0, 0, 91, 100})) << "the whole item takes the touch";
  ASSERT_TRUE(harness.tap("举报")) << harness.lastError();
  // Exactly one post is expected: a second one would run the action twice.
  ASSERT_EQ(log.posts.size(), 1u);
  EXPECT_EQ(log.posts[0], (Value{{"data", "举报"}}));
}

}  // namespace
}  // namespace questions_test
