// A real-name post's page as the doctor sees and works it: the head's heights and folding
// (whose state every page shares), picture blocks, the praise row and the footers; the
// top-right button for each kind of doctor and post, the author's card, the link card and
// the pictures; the bar's buttons with the profile alerts; the comment bar over the
// keyboard; the memory warning; and what bad replies leave on the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "Circle/BoolEstance.h"
#include "Circle/PhotoContainer.h"
#include "Circle/PhotoView.h"
#include "Circle/RelaNameDetailHeaderView.h"
#include "Circle/RelaNameDetailViewController.h"
#include "Circle/RelaPraiseCell.h"
#include "CircleFixture.h"
#include "Clinic/TopImageInfoViewController.h"
#include "Contacts/NameCardInfoViewController.h"
#include "Contacts/SearchFriendInfoViewController.h"
#include "Mine/ProfileViewController.h"
#include "Tool/PickerBrowserViewController.h"
#include "Tool/PlaceholderTextView.h"
#include "base/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Inspector.h"
#include "ui/Font.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/LinkedTextView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextMeasure.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;

// Drives a real-name post's page against a scripted server and checks what the page shows, sends
// and keeps. The fixture signs a doctor in and sets default replies; show() puts a post on a fresh
// page, a test then calls the page's actions directly or taps through the harness, moves the clock
// and waits, and reads the head, table, alerts and recorded requests. Expected heights are
// computed with the same text measuring the layout is held to. The fold state and the network
// override live in shared objects that outlast a page, so tests set them before a case and put
// them back after it.
constexpr double kW = 375;

// Gives the height of the text at 14 points when wrapped to the width. The 8000 is only a ceiling
// high enough not to cut the texts used here. Expected heights follow the page only while font and
// options match those the page measures with.
double measured(const std::string& text, double width) {
  return ui::TextMeasure::boundingRect(text, {width, 8000},
                                       ui::UsesLineFragmentOrigin | ui::UsesFontLeading | ui::TruncatesLastVisibleLine,
                                       ui::Font::systemFont(14))
      .height();
}

// Builds praisers with ids from 10002 upwards; names repeat after seven. praisers(2) is 王芳 (10002)
// and 张伟 (10003), and praisers(0) is an empty list.
base::Value praisers(int count) {
  static const char* names[] = {"王芳", "张伟", "刘洋", "黄敏", "陈静", "孙磊", "周敏"};
  base::Value list = base::Value::array();
  for (int i = 0; i < count; ++i) list.push_back({{"userid", std::to_string(10002 + i)}, {"nickname", names[i % 7]}});
  return list;
}

// 李明's post 120, with `data` changed by the test.
base::Value detailPost() {
  // One plain comment by 王芳, with nobody answered in touser. Its id "1" is what later tests expect
  // as commentid when they answer it.
  base::Value commlist = base::Value::array();
  commlist.push_back({{"id", "1"},
                      {"content", "学习了"},
                      {"user", {{"userid", "10002"}, {"nickname", "王芳"}}},
                      {"touser", {{"userid", ""}, {"nickname", ""}}}});
  // Counts agree with the lists (two praisers, one comment), so a test that changes one of them
  // knows the other's starting point. An is_doctor of "1" lets praise and comment through; "0"
  // brings up the profile alert instead.
  return {{"id", "120"},
          {"userid", "10001"},
          {"nickname", "李明"},
          {"content", "心电图一例"},
          {"createtime", "2026-03-14 09:30"},
          {"praiseNum", "2"},
          {"commentNum", "1"},
          {"is_praise", "0"},
          {"is_doctor", "1"},
          {"relation", "0"},
          {"praiselist", praisers(2)},
          {"commlist", commlist},
          {"user", {{"userid", "10001"}, {"job", "主任医师"}, {"subject", "心内科"}}}};
}

// Wraps the data as a successful answer, code 0 with no message.
base::Value reply(const base::Value& data) { return {{"code", 0}, {"msg", ""}, {"data", data}}; }

// Shared set-up for the tests below. A test may replace a route's reply at any time; the reply in
// place when a request arrives is the one that counts, so replies are set before the act that asks
// for them.
class RelaNameDetailViewControllerTest : public CircleTest {
 protected:
  // The fixture owns the page along with the navigation stack, so a test about a page that has
  // gone must both pop it and reset this pointer.
  std::shared_ptr<RelaNameDetailViewController> page;

  RelaNameDetailViewControllerTest() {
    // A verified doctor whose id is kPid, so a post or comment with userid kPid is his own and one
    // from 10001 or 10002 is another's.
    signIn({{"pid", kPid}, {"isdoctor", 1}, {"isjob", "1"}, {"realname", "王示例"}});
    server.on(kDetailRoute, FakeReply::json(reply(detailPost())));
    // An empty comment list by default; tests about kept comments put a thread, or a failure, on
    // the same route.
    server.on(kPageRoute, FakeReply::json({{"code", 0}, {"list", base::Value::array()}}));
    server.on(kPraiseRoute, FakeReply::json({{"code", 0}}));
  }

  // Opens a new page on the given post and waits for it to settle. The id given to the page is
  // separate from the id inside the data, so a test with an odd id must change both. The previous
  // page is only replaced in this pointer, not popped.
  void show(const base::Value& data, RelaNameDetailViewController::DeleteBlock handBack = {},
            const std::string& id = "120") {
    // Set before the page is hosted, since its first appearance already asks for the post.
    server.on(kDetailRoute, FakeReply::json(reply(data)));
    page = AllocDeallocViewController::create<RelaNameDetailViewController>();
    RelaNameMode opening;
    opening.id = id;
    page->setMode(opening);
    page->setDeleteThisMe(std::move(handBack));
    host(page);
    land();
  }
  // Lays the table out first, so that the head matches the current data before it is dereferenced.
  // A head may be replaced by a reload, so take the reference again after each step rather than
  // keeping it, except to compare addresses.
  RelaNameDetailHeaderView& header() {
    page->TableView()->layoutIfNeeded();
    return *page->backGroundView();
  }
  // Asks the page's own height calculation instead of reading a frame, so the result does not
  // depend on the table having been laid out.
  double headerHeight() { return *page->heightForHeaderInSection(*page->TableView(), 0); }
  // Tag 1001 is praise, 1002 comment, and whatever else falls to share. The send button (10001) is
  // not in the head, so callers reach it through commBtn(); passing 10001 here would press share.
  std::shared_ptr<ui::Button> barButton(int tag) {
    const auto& bar = header().bar();
    return tag == 1001 ? bar.praButton : tag == 1002 ? bar.commmitButton : bar.shareButton;
  }
  // Calls the action itself, without a touch, so it works even where the head is scrolled away or
  // covered.
  void tapBar(int tag) { page->btnClickAction(*barButton(tag)); }
  // Changes only what the app believes about the network; the fake server still answers, which is
  // how a praise made offline can be counted. The override is shared and stays until set back, so
  // it is applied after show() has loaded the post.
  void offline() { base::Reachability::shared().setOverride(base::Reachability::Status::notReachable); }
  // Takes a navigation controller on top of the presented ones for the login page, without looking
  // at what it holds.
  bool loginPresented() {
    const auto presented = harness.presentedControllers();
    return !presented.empty() && std::dynamic_pointer_cast<ui::NavigationController>(presented.back());
  }
  static void expectFrame(const ui::View& view, ui::Rect frame) {
    EXPECT_DOUBLE_EQ(view.frame().x(), frame.x());
    EXPECT_DOUBLE_EQ(view.frame().y(), frame.y());
    EXPECT_DOUBLE_EQ(view.frame().width(), frame.width());
    EXPECT_DOUBLE_EQ(view.frame().height(), frame.height());
  }
  // Whether "网络异常，请检查网络连接" showed after the first `before` brief messages.
  bool offlineSaid(std::size_t before) {
    // Looks only at messages after the first `before`, so the same words from an earlier case do
    // not count. `before` must be a count taken earlier from the same list.
    const auto messages = harness.briefMessages();
    return std::find(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end(),
                     "网络异常，请检查网络连接") != messages.end();
  }
  // Sends `text` from the bar, answering 王芳's comment when `reply`; the process ends before its
  // answer comes, so that nothing of this run runs on.
  void sendAndEnd(const std::string& text, bool reply) {
    show(detailPost());
    // The gate holds the answer back on the server, so the request is out while the page still
    // waits.
    auto gate = std::make_shared<testing_support::ReplyGate>();
    server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "88"}}).heldBy(gate));
    // Section 0 holds the praise names and each comment has its own section, so row 0 of section 1
    // is 王芳's comment.
    if (reply) page->didSelectRowAtIndexPath(*page->TableView(), ui::IndexPath::forRow(0, 1));
    page->commentTF()->setText(text);
    // Counted first because earlier cases of the same test have already sent comments on this
    // route.
    const auto before = server.requestsTo(kCommentRoute).size();
    page->btnClickAction(*page->commBtn());
    harness.advance(0.25);
    ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kCommentRoute).size() == before + 1; }));
    // The session ends before the gate opens. The other way round, the answer would reach the page
    // and the comment would count as sent, not as one whose fate is unknown.
    net::HttpClient::shared().endSession();
    gate->open();
    leave();
    // Replaces the held reply, so the next send gets an ordinary answer with id 89.
    server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "89"}}));
  }
  // Back from the post's page, whatever it said dismissed.
  void leave() {
    // Pops only when the page is still on top, since a case may have left it already. Then the
    // fixture's pointer is dropped, and alerts are dismissed so the next case starts with none.
    if (navigation->topViewController() == page) navigation->popViewControllerAnimated(false);
    page.reset();
    harness.advance(1);
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    harness.advance(1);
  }
  // Reads the caption from the label that is the switch's first subview, not from a button title.
  // An empty string means the text is short enough to have no switch.
  std::string switchCaption() {
    const auto& fold = header().allTextButton();
    if (!fold) return "";
    return std::dynamic_pointer_cast<ui::Label>(fold->subviews().front())->text();
  }
};

// ---- The head ----

TEST_F(RelaNameDetailViewControllerTest, TheHeadIsAsHighAsItsTextItsSwitchItsCardOrPicturesAndTheFixedParts) {
  // The text column is 355 points wide, which takes 25 characters of 14 points (350). So 125
  // characters fill exactly five lines, and 220 need nine.
  const double width = kW - 20;
  const std::string oneLine = "心电图一例";
  // Five full lines measure 84 points: shown whole.
  const std::string fiveLines = repeated("诊", 125);
  const std::string nineLines = repeated("诊", 220);
  // Pins the boundary the table relies on: 84 points is the largest height still shown whole. If
  // the font measured differently, the cases would test something else, so the test stops here.
  ASSERT_DOUBLE_EQ(measured(fiveLines, width), 84);
  ASSERT_GT(measured(nineLines, width), 84);
  // Height is a fixed top (19, or 32 when there is a switch, folded or not) plus text, plus card
  // or pictures, plus 102. A folded text counts 84.00001, so one picture under it gives 32 +
  // 84.00001 + 136 + 102 = 354.00001. mediaY is the top of the card or picture block and is
  // checked only where there is one; the switch pushes it down by 30 where the plain gap is 16.
  struct Case {
    const char* name;
    std::string content;
    int pictures;
    bool card;
    bool scanAll;
    double height;
    const char* caption;
    double mediaY;
  } cases[] = {
      {"one line", oneLine, 0, false, false, 19 + measured(oneLine, width) + 102, "", 0},
      {"84 points whole", fiveLines, 0, false, false, 19 + 84 + 102, "", 0},
      {"folded", nineLines, 0, false, false, 32 + 84.00001 + 102, "查看全文", 0},
      {"whole after 查看全文", nineLines, 0, false, true, 32 + measured(nineLines, width) + 102, "收起", 0},
      {"card under text", oneLine, 0, true, false, 19 + measured(oneLine, width) + 77 + 102, "",
       69 + measured(oneLine, width) + 16},
      {"card without text", "", 0, true, false, 19 + measured("", width) + 45.5 + 102, "", 33 + 30 + 8},
      {"card and pictures: only the card", oneLine, 3, true, false, 19 + measured(oneLine, width) + 77 + 102, "",
       69 + measured(oneLine, width) + 16},
      {"three pictures", oneLine, 3, false, false, 19 + measured(oneLine, width) + 76 + 102, "",
       69 + measured(oneLine, width) + 16},
      {"pictures under a folded text", nineLines, 1, false, false, 32 + 84.00001 + 136 + 102, "查看全文",
       69 + 84.00001 + 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the page is built, because the head reads the shared fold state as it is made,
    // and the previous case may have left the other value.
    BoolEstance::sharedInstance()->setIsScanAll(c.scanAll);
    base::Value data = detailPost();
    data["content"] = c.content;
    base::Value small = base::Value::array();
    // The pictures need not arrive: their room depends on how many there are, not on their size.
    for (int i = 0; i < c.pictures; ++i) small.push_back("http://127.0.0.1:9/s" + std::to_string(i) + ".png");
    data["minimgs"] = small;
    data["imgs"] = small;
    if (c.card) data["share"] = {{"share_link", "http://127.0.0.1:9/a"}, {"share_title", "共识"}};
    show(data);
    EXPECT_DOUBLE_EQ(headerHeight(), c.height);
    EXPECT_EQ(BoolEstance::sharedInstance()->isSelect(), !c.scanAll) << "the next tap expands while folded";
    EXPECT_EQ(switchCaption(), c.caption);
    // Card before pictures: a post with both shows the card, and no picture block is made.
    if (c.card) {
      ASSERT_TRUE(header().linkCard());
      EXPECT_DOUBLE_EQ(header().linkCard()->frame().y(), c.mediaY);
      EXPECT_FALSE(header().photoC());
    } else if (c.pictures > 0) {
      ASSERT_TRUE(header().photoC());
      EXPECT_DOUBLE_EQ(header().photoC()->frame().y(), c.mediaY);
    }
  }
}

TEST_F(RelaNameDetailViewControllerTest, PictureBlocksTakeTheirRoomByCount) {
  // One picture gets a block of its own, 136. From there rows hold three: 3 pictures make one row
  // of 76, and each further row adds 65, so 4 make 141, and 7 and 9 both fill three rows at 206.
  const std::vector<std::pair<std::size_t, double>> blocks = {{0, 0}, {1, 136}, {3, 76}, {4, 141}, {7, 206}, {9, 206}};
  for (const auto& [count, height] : blocks)
    EXPECT_EQ(RelaNameDetailHeaderView::pictureBlockHeight(count), height) << count;
}

TEST_F(RelaNameDetailViewControllerTest, ShowAllExpandsTheTextAndTheNextPageOpensExpanded) {
  base::Value data = detailPost();
  // Eight characters forty times, 320 in all, far beyond the five lines shown whole.
  data["content"] = repeated("很长的一段文字，", 40);
  show(data);
  EXPECT_EQ(switchCaption(), "查看全文");
  EXPECT_EQ(header().contentText()->frame().height(), 84.00001);
  // One tap flips both shared flags: isScanAll says the text is shown whole, isSelect that the
  // next tap would expand it, so they end up opposite.
  ASSERT_TRUE(harness.tap(header().allTextButton())) << harness.lastError();
  EXPECT_EQ(switchCaption(), "收起");
  EXPECT_GT(header().contentText()->frame().height(), 84.00001);
  EXPECT_TRUE(BoolEstance::sharedInstance()->isScanAll());
  EXPECT_FALSE(BoolEstance::sharedInstance()->isSelect());

  // Another post's page, opened later, shows its long text whole.
  harness.back();
  land();
  show(data);
  EXPECT_EQ(switchCaption(), "收起");
  // Folding again is checked and also leaves the shared state folded, as the other tests expect to
  // find it.
  ASSERT_TRUE(harness.tap(header().allTextButton()));
  EXPECT_EQ(switchCaption(), "查看全文");
  EXPECT_FALSE(BoolEstance::sharedInstance()->isScanAll());
}

TEST_F(RelaNameDetailViewControllerTest, ThePraiseRowAndTheFootersByPraisersAndComments) {
  // The names row is measured 26 points narrower than the page, while comments and the post's text
  // lose only 20.
  const double width = kW - 26;
  // An empty list gives no row at all, whatever the count says. With praisers but a count of 0 or
  // no number, only the 10 points of padding remain. Otherwise the names are measured in reverse
  // order with a comma after each, and of seven listed only the first six are used: 周敏, the
  // seventh, is left out.
  struct Case {
    const char* name;
    int listed;
    const char* praiseNum;
    double height;
  } cases[] = {
      {"no praisers", 0, "3", 0},
      {"count 0 with praisers", 2, "0", 10},
      {"a count that is no number", 2, "abc", 10},
      {"three", 3, "3", measured("刘洋,张伟,王芳,", width) + 10},
      {"six listed of 12: the count measured as 123", 7, "12",
       measured("孙磊,陈静,黄敏,刘洋,张伟,王芳,等123人", width) + 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RelaNameDetailMode one;
    one.praiseNum = c.praiseNum;
    // Goes through the same conversion from JSON to model as a reply would, and needs no page,
    // since the height is a static calculation.
    for (int i = 0; i < c.listed; ++i) one.praiselist.push_back(base::kv::from<PraiseModel>(praisers(c.listed)[i]));
    EXPECT_DOUBLE_EQ(RelaNameDetailViewController::getPraiseCellHeight(one), c.height);
  }

  // Footers are 7 points, white only when the post has comments or praisers.
  struct Footer {
    const char* name;
    int praisers;
    bool comment;
    bool white;
  } footers[] = {{"neither", 0, false, false}, {"praisers", 1, false, true}, {"a comment", 0, true, true}};
  for (const auto& f : footers) {
    SCOPED_TRACE(f.name);
    base::Value data = detailPost();
    // Only the lists change; praiseNum stays "2" and commentNum "1". The "neither" case therefore
    // shows that the footer goes by the lists, not by the counts.
    data["praiselist"] = praisers(f.praisers);
    if (!f.comment) data["commlist"] = base::Value::array();
    show(data);
    auto& table = *page->TableView();
    EXPECT_EQ(*page->heightForFooterInSection(table, 0), 7);
    const auto footer = page->viewForFooterInSection(table, 0);
    EXPECT_EQ(static_cast<bool>(footer), f.white);
    if (footer) {
      EXPECT_EQ(footer->backgroundColor(), ui::Color::whiteColor());
    }
    // One section for the praise names plus one for each comment, so a single comment makes two.
    EXPECT_EQ(page->numberOfSections(table), f.comment ? 2 : 1);
    if (f.comment) {
      // The comment is measured as one text, name and words together, with 5 + 2 points around it.
      // Its section header is kept to practically nothing, 0.000001.
      EXPECT_DOUBLE_EQ(*page->heightForRowAtIndexPath(table, ui::IndexPath::forRow(0, 1)),
                       measured("王芳：学习了", kW - 20) + 5 + 2);
      EXPECT_DOUBLE_EQ(*page->heightForHeaderInSection(table, 1), 0.000001);
    }
  }
}

// ---- The top-right button ----

TEST_F(RelaNameDetailViewControllerTest, TheTopRightButtonByDoctorAndPost) {
  // Each case has one outcome, and the checks below require that the other outcomes did not
  // happen. Relation "3" hides the button, and the doctor's own post turns it into 删除 whatever the
  // relation.
  struct Case {
    const char* name;
    base::Value doctor;
    std::string author;
    std::string relation;
    bool reachable;
    bool shown;
    const char* label;
    const char* outcome;
  } cases[] = {
      {"asked already", doctor(), "10001", "3", true, false, "好友", "none"},
      {"offline", doctor(), "10001", "1", false, true, "好友", "offline"},
      {"visitor", visitor(), "10001", "1", true, true, "好友", "login"},
      {"own post", doctor(), kPid, "0", true, true, "删除", "prompt"},
      {"another's post", doctor(), "10001", "1", true, true, "好友", "request"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sign-in comes before show(), because the button is chosen for whoever is signed in when the
    // head is built.
    signIn(c.doctor);
    base::Value data = detailPost();
    data["userid"] = c.author;
    data["relation"] = c.relation;
    // The block does nothing because the test goes only as far as the question and then cancels.
    show(data, [](const RelaNameMode&) {});
    const auto button = header().deleteButton();
    EXPECT_EQ(!button->isHidden(), c.shown);
    EXPECT_EQ(button->accessibilityLabel(), c.label);
    // The title carries five leading spaces that the spoken label leaves out.
    EXPECT_EQ(button->titleForState(ui::Control::Normal).value_or(""), std::string("     ") + c.label);
    if (!c.shown) continue;
    // Goes offline only now, with the post already on the page; otherwise there would be no button
    // to tap.
    if (!c.reachable) offline();
    const std::size_t before = eventCount();
    const std::size_t messages = harness.briefMessages().size();
    ASSERT_TRUE(harness.tap(button)) << harness.lastError();
    land();
    const std::string outcome = c.outcome;
    EXPECT_EQ(offlineSaid(messages), outcome == "offline");
    EXPECT_EQ(loginPresented(), outcome == "login");
    EXPECT_EQ(!harness.alerts().empty() && harness.alerts().back()->message() == "是否要删除这条动态？",
              outcome == "prompt");
    EXPECT_EQ(harness.shows("验证消息"), outcome == "request");
    // A request for friendship opens the message page, changes the button's picture at once and
    // counts one event and no other.
    if (outcome == "request") {
      EXPECT_EQ(button->backgroundImageForState(ui::Control::Normal)->name(), "addPic2.png");
      EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"yqListAddf"}));
    }
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
    // Closes the question without deleting, so that the next case does not find it as the latest
    // alert.
    for (const auto& alert : harness.alerts()) alert->pressButton(std::string("取消"));
  }
}

TEST_F(RelaNameDetailViewControllerTest, APostWhoseIdIsNoNumberIsShownButNeitherPraisedNorDeleted) {
  signIn(doctor());
  base::Value data = detailPost();
  data["id"] = "x120";
  // Made his own post on purpose: with a numeric id the button would show 删除, so only the id can
  // be what hides it.
  data["userid"] = kPid;
  show(
      data, [](const RelaNameMode&) { FAIL() << "nothing is handed back"; }, "x120");
  EXPECT_TRUE(harness.shows("心电图一例"));
  EXPECT_TRUE(header().deleteButton()->isHidden());
  tapBar(1001);
  harness.advance(0.25);
  land();
  // The praise is stopped before anything changes: no request goes out, and the count is still the
  // "2" the post came with.
  EXPECT_TRUE(server.requestsTo(kPraiseRoute).empty());
  EXPECT_EQ(page->model().praiseNum, "2");
}

// ---- The author, the link card and the pictures ----

TEST_F(RelaNameDetailViewControllerTest, TheAuthorsPhotoOrNameOpensOneCardPerTapOnceTheBuddiesAreKnown) {
  ImClientScope im;
  show(detailPost());
  // Signed out of the IM service the buddy list fails: nothing opens.
  page->goUserInfonMationView(*header().nameButton());
  land();
  EXPECT_EQ(harness.topViewController(), page);

  im.signIn();
  // Photo and name are tapped without waiting in between, so the second tap falls while the buddy
  // list is still on its way. Three controllers on the stack are the root, the post and one card.
  ASSERT_TRUE(harness.tap(header().photoButton()));
  ASSERT_TRUE(harness.tap(header().nameButton()));
  land();
  ASSERT_EQ(harness.navigationStack().size(), 3u) << "one card for two quick taps";
  EXPECT_TRUE(std::dynamic_pointer_cast<NameCardInfoViewController>(harness.topViewController())) << "李明 is a buddy";
  harness.back();
  land();

  // A stranger's card, by id.
  base::Value stranger = detailPost();
  // 10009 is not among the buddies, so the other kind of card opens.
  stranger["userid"] = "10009";
  show(stranger);
  page->getFriendList();
  land();
  EXPECT_TRUE(std::dynamic_pointer_cast<SearchFriendInfoViewController>(harness.topViewController()));

  // A page gone before the buddies are known opens nothing.
  show(detailPost());
  page->getFriendList();
  // The page is popped and released while the buddy list is still being fetched. The late answer
  // must find no page and open nothing, which leaves the root alone on the stack.
  navigation->popViewControllerAnimated(false);
  page.reset();
  land();
  EXPECT_EQ(harness.navigationStack().size(), 1u);

  // A visitor is asked to log in.
  signIn(visitor());
  show(detailPost());
  // A button that is not on the page, since only its selected state matters to the action.
  ui::Button selected;
  selected.setSelected(true);
  page->goUserInfonMationView(selected);
  EXPECT_FALSE(loginPresented()) << "a selected button does nothing";
  page->goUserInfonMationView(*header().nameButton());
  EXPECT_TRUE(loginPresented());
}

TEST_F(RelaNameDetailViewControllerTest, TheLinkCardOpensOnlyWebPages) {
  // The scheme is compared without regard to case, so HTTP opens like https; script and file links
  // open nothing.
  for (const char* link : {"https://example.org/a", "HTTP://example.org/b", "javascript:alert(1)", "file:///etc/x"}) {
    SCOPED_TRACE(link);
    base::Value data = detailPost();
    data["share"] = {{"share_link", link}, {"share_title", "共识"}, {"share_img", "http://127.0.0.1:9/i.png"}};
    show(data);
    page->tapClick();
    land();
    const bool web = std::string(link).find("://example") != std::string::npos;
    auto opened = std::dynamic_pointer_cast<TopImageInfoViewController>(harness.topViewController());
    EXPECT_EQ(static_cast<bool>(opened), web);
    if (opened) {
      // The link is handed on exactly as it came, capitals included.
      EXPECT_EQ(opened->model().htmlUrl, link);
      EXPECT_EQ(opened->model().title, "共识");
      EXPECT_EQ(opened->model().articleImageUrl, "http://127.0.0.1:9/i.png");
      // One step back from the article; the one after this block leaves the post's page, so each
      // link starts from the root.
      harness.back();
      land();
    }
    harness.back();
    land();
  }
}

TEST_F(RelaNameDetailViewControllerTest, APictureOpensTheBrowserAtItsIndexOnlyWithItsFullSizePictureAndOnline) {
  base::Value data = detailPost();
  base::Value small = base::Value::array();
  base::Value large = base::Value::array();
  // Six thumbnails but five full-size pictures, so the last thumbnail has nothing to open.
  for (int i = 0; i < 6; ++i) small.push_back("http://127.0.0.1:9/s" + std::to_string(i) + ".png");
  for (int i = 0; i < 5; ++i) large.push_back("http://127.0.0.1:9/l" + std::to_string(i) + ".png");
  data["minimgs"] = small;
  data["imgs"] = large;
  show(data);
  // The argument is the picture's position from one, times a thousand: 6000 is the sixth
  // thumbnail, 5000 the fifth, whose index in the browser is 4.
  page->imageTapAction(6000);
  EXPECT_TRUE(harness.presentedControllers().empty()) << "the sixth thumbnail has no full-size picture";
  offline();
  page->imageTapAction(5000);
  EXPECT_EQ(harness.briefMessages().back(), "网络异常，请检查网络连接");
  EXPECT_TRUE(harness.presentedControllers().empty());
  base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  page->imageTapAction(5000);
  harness.advance(1);
  ASSERT_EQ(harness.presentedControllers().size(), 1u);
  auto browser = std::dynamic_pointer_cast<PickerBrowserViewController>(harness.presentedControllers()[0]);
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->currentIndexPath().item(), 4);
  EXPECT_EQ(browser->status(), PickerBrowserViewController::kFade);
  const auto& photos = browser->photos();
  ASSERT_EQ(photos.size(), 5u) << "the full-size pictures";
  EXPECT_EQ(photos[4].url, "http://127.0.0.1:9/l4.png");
  // The browser refers to the tile weakly, so it does not keep the page's views alive; the lock
  // succeeds here because the page is still there.
  EXPECT_EQ(photos[4].sourceView.lock(), std::shared_ptr<ui::View>(header().photoC()->tiles()[4]))
      << "it opens out of its tile";
}

// ---- The bar's buttons ----

TEST_F(RelaNameDetailViewControllerTest, TheProfileAlertSaysWhatToCompleteByKindAndOpensTheEditor) {
  // The words depend on two things: students are asked for school and major, doctors and experts
  // for title, hospital and department; and praising ends differently from commenting. Sending
  // (10001) uses the same words as the comment button.
  struct Case {
    const char* name;
    base::Value who;
    int tag;
    const char* message;
  } cases[] = {
      {"doctor praises", doctor(), 1001, "需要完善姓名、职称、医院、科室等信息，才能为实名动态点赞"},
      {"doctor comments", doctor(), 1002, "需要完善姓名、职称、医院、科室等信息，才能评论实名动态"},
      {"doctor sends", doctor(), 10001, "需要完善姓名、职称、医院、科室等信息，才能评论实名动态"},
      {"student praises", student(), 1001, "需要完善姓名、学校、专业等信息，才能为实名动态点赞"},
      {"student comments", student(), 1002, "需要完善姓名、学校、专业等信息，才能评论实名动态"},
      {"expert praises", expert(), 1001, "需要完善姓名、职称、医院、科室等信息，才能为实名动态点赞"},
      {"expert sends", expert(), 10001, "需要完善姓名、职称、医院、科室等信息，才能评论实名动态"},
      {"expert not yet verified comments", unverifiedExpert(), 1002, "需要完善姓名、职称、医院、科室等信息，才能评论实名动态"},
  };
  base::Value incomplete = detailPost();
  // The flag in the post decides, not who is signed in: all these users would otherwise be let
  // through.
  incomplete["is_doctor"] = "0";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(c.who);
    show(incomplete);
    if (c.tag == 10001) {
      // The bar needs some text, because an empty or blank send stops earlier, before the profile
      // is looked at.
      page->commentTF()->setText("好");
      page->btnClickAction(*page->commBtn());
    } else {
      tapBar(c.tag);
    }
    harness.advance(0.25);
    land();
    ASSERT_FALSE(harness.alerts().empty());
    const auto alert = harness.alerts().back();
    EXPECT_EQ(alert->message(), c.message);
    EXPECT_EQ(alert->tag(), 100010);
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "取消");
    // Checked in each case over the whole test, so one request from an earlier case would fail it
    // as well.
    EXPECT_TRUE(server.requestsTo(kPraiseRoute).empty());
    EXPECT_TRUE(server.requestsTo(kCommentRoute).empty());
    ASSERT_TRUE(alert->pressButton(std::string("去完善")));
    land();
    EXPECT_TRUE(std::dynamic_pointer_cast<ProfileViewController>(harness.topViewController()));
    // Back twice: from the profile editor, then from the post's page.
    harness.back();
    harness.back();
    land();
  }
}

TEST_F(RelaNameDetailViewControllerTest, TheBarsButtonsTestTheNetworkAndTheVisitorInTheirOrder) {
  // Praise does not look at the network and so still sends when offline, while comment, share and
  // send stop with the message. A visitor is sent to log in from praise, comment and send alike.
  struct Case {
    const char* name;
    int tag;
    bool visitor;
    bool reachable;
    const char* outcome;
  } cases[] = {
      {"praise offline still praises", 1001, false, false, "praise"},
      {"praise by a visitor", 1001, true, true, "login"},
      {"comment offline", 1002, false, false, "offline"},
      {"comment by a visitor", 1002, true, true, "login"},
      {"comment", 1002, false, true, "input"},
      {"share offline", 1003, false, false, "offline"},
      {"send offline", 10001, false, false, "offline"},
      {"send by a visitor", 10001, true, true, "login"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(c.visitor ? visitor() : doctor());
    show(detailPost());
    // Gives the send something to send, and shows that the comment button starts with an emptied
    // bar.
    page->commentTF()->setText("写了一半");
    if (!c.reachable) offline();
    // Compared as a difference, because the first case has already praised and requests add up
    // across cases.
    const std::size_t praises = server.requestsTo(kPraiseRoute).size();
    const std::size_t before = eventCount();
    const std::size_t messages = harness.briefMessages().size();
    if (c.tag == 10001)
      page->btnClickAction(*page->commBtn());
    else
      tapBar(c.tag);
    harness.advance(0.25);
    land();
    const std::string outcome = c.outcome;
    EXPECT_EQ(server.requestsTo(kPraiseRoute).size() - praises, outcome == "praise" ? 1u : 0u);
    EXPECT_EQ(loginPresented(), outcome == "login");
    EXPECT_EQ(offlineSaid(messages), outcome == "offline");
    EXPECT_TRUE(server.requestsTo(kCommentRoute).empty());
    if (c.tag == 1002) {
      // The event is counted before the network and the visitor are tested, so it is there even
      // when the tap leads nowhere.
      EXPECT_EQ(eventsSince(before).front(), "yqListCommentName") << "counted first";
    }
    if (outcome == "input") {
      EXPECT_EQ(page->commentTF()->text(), "");
      EXPECT_EQ(page->commentTF()->placeholder(), "  请输入您的评论");
      EXPECT_TRUE(page->commentTF()->isFirstResponder());
    }
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  }
}

// A praise redraws what it changes: the head's icon and count and the names row. The head,
// with its pictures, is not built again, nor are the comments; a refused praise turns back
// the same way.
TEST_F(RelaNameDetailViewControllerTest, APraiseRedrawsOnlyItsIconCountAndNames) {
  base::Value data = detailPost();
  data["minimgs"] = {"http://127.0.0.1:9/s0.png", "http://127.0.0.1:9/s1.png"};
  data["imgs"] = {"http://127.0.0.1:9/l0.png", "http://127.0.0.1:9/l1.png"};
  show(data);
  // Only the address is kept, to tell a kept head from a new one.
  const RelaNameDetailHeaderView* shown = &header();
  const auto grid = header().photoC();
  ASSERT_TRUE(grid);
  auto& table = *page->TableView();
  const auto comment = table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1));
  ASSERT_TRUE(comment);
  // Fetches the row afresh at each call, since the praise may have replaced it, and gives an empty
  // string when the row or its text is missing.
  const auto names = [&] {
    auto row = std::dynamic_pointer_cast<RelaPraiseCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    return row && row->linkedTextView1() ? row->linkedTextView1()->text() : std::string();
  };
  EXPECT_EQ(names(), "王芳,张伟");

  // The steps build on each other. The first adds the doctor at the front and makes 2 into 3. The
  // second tap takes the praise back, but the service refuses, so the page must return to exactly
  // what the first step left.
  struct Step {
    const char* what;
    base::Value answer;
    const char* count;
    const char* icon;
    const char* names;
  } steps[] = {
      {"praised", {{"code", 0}}, "(3)", "D赞.png", "王示例,王芳,张伟"},
      {"taken back, refused: praised again", {{"code", 1}, {"msg", "稍后再试"}}, "(3)", "D赞.png", "王示例,王芳,张伟"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    server.on(kPraiseRoute, FakeReply::json(step.answer));
    tapBar(1001);
    harness.advance(0.25);
    land();
    EXPECT_EQ(&header(), shown) << "the head is not built again";
    EXPECT_EQ(header().photoC(), grid);
    EXPECT_EQ(header().bar().praLabel->text(), step.count);
    EXPECT_EQ(header().bar().PraImageView->image()->name(), step.icon);
    EXPECT_EQ(names(), step.names);
    // The row must have been given its new height too, not just new names in the old room.
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(),
              RelaNameDetailViewController::getPraiseCellHeight(page->model()));
    EXPECT_EQ(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)), comment) << "the comments stay";
  }
}

// A reload (a comment sent, the post loaded again) shows the new counts and text in the head
// the page already has: its pictures stay as they came, and none is asked for again. Other
// pictures are shown as they come.
TEST_F(RelaNameDetailViewControllerTest, AReloadKeepsTheHeadShowsWhatChangedAndAsksForNoPictureAgain) {
  // A real JPEG is needed so that loading succeeds: 8 by 8 pixels of four bytes each make the 256
  // bytes.
  const std::string picture = ui::Image::withPixels(8, 8, std::vector<std::uint8_t>(256, 90))->jpegData(0.8);
  for (const char* path : {"pics/s0.jpg", "pics/s1.jpg", "pics/s2.jpg"})
    server.on(path, FakeReply::text(picture, "image/jpeg"));
  const auto pictures = [&](std::initializer_list<const char*> paths) {
    base::Value list = base::Value::array();
    for (const char* path : paths) list.push_back(server.url(path));
    return list;
  };
  base::Value data = detailPost();
  data["minimgs"] = pictures({"pics/s0.jpg", "pics/s1.jpg"});
  data["imgs"] = data["minimgs"];
  show(data);
  // Until every shown tile has its picture (the placeholder has a name, a picture none).
  const auto arrived = [&] {
    return harness.runUntil([&] {
      // Looks only at tiles that have an address, since the grid may hold more tiles than
      // pictures.
      const auto& grid = header().photoC();
      for (std::size_t i = 0; i < grid->picUrls().size(); ++i) {
        const auto& image = grid->tiles()[i]->image();
        if (!image || !image->name().empty()) return false;
      }
      return true;
    });
  };
  ASSERT_TRUE(arrived());
  const auto asked = [&](const char* path) { return server.requestsTo(path).size(); };
  // One request so far is the baseline; a later one for the same picture would mean the head was
  // filled anew.
  ASSERT_EQ(asked("pics/s0.jpg"), 1u);

  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "88"}}));
  const auto comment = [&] {
    // The comment button comes first because it empties the bar; text set before it would be lost.
    tapBar(1002);
    page->commentTF()->setText("好的");
    page->btnClickAction(*page->commBtn());
    harness.advance(0.25);
    land();
  };
  // Asks for the post directly, without leaving the page and coming back.
  const auto reload = [&](const base::Value& post) {
    server.on(kDetailRoute, FakeReply::json(reply(post)));
    page->requestConnection();
    land();
  };
  base::Value praised = data;
  praised["praiseNum"] = "5";
  praised["is_praise"] = "1";
  praised["commentNum"] = "3";
  praised["content"] = "心电图两例";
  // Copied from the praised post, so that the last step differs from the one before only in its
  // thumbnails.
  base::Value otherPictures = praised;
  otherPictures["minimgs"] = pictures({"pics/s1.jpg", "pics/s2.jpg"});
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* praises;
    const char* comments;
    const char* text;
    bool samePictures;
  } steps[] = {
      {"a comment sent", comment, "(2)", "(2)", "心电图一例", true},
      {"the post again, praised, with another text", [&] { reload(praised); }, "(5)", "(3)", "心电图两例", true},
      {"the post again with other pictures", [&] { reload(otherPictures); }, "(5)", "(3)", "心电图两例", false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const RelaNameDetailHeaderView* before = &header();
    std::vector<std::shared_ptr<const ui::Image>> shown;
    // Holds on to the images themselves. Equal pointers afterwards prove the tiles were not given
    // a new picture that merely looks the same.
    for (const auto& tile : header().photoC()->tiles()) shown.push_back(tile->image());
    const std::size_t requests = asked("pics/s0.jpg") + asked("pics/s1.jpg");
    step.act();
    ASSERT_TRUE(arrived());
    EXPECT_EQ(header().bar().praLabel->text(), step.praises);
    EXPECT_EQ(header().bar().commmitLabel->text(), step.comments);
    EXPECT_EQ(header().contentText()->text(), step.text);
    const auto& grid = *header().photoC();
    if (step.samePictures) {
      EXPECT_EQ(&header(), before) << "the head is kept";
      for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(grid.tiles()[i]->image(), shown[i]) << "tile " << i;
      EXPECT_EQ(asked("pics/s0.jpg") + asked("pics/s1.jpg"), requests) << "no picture is asked for again";
    } else {
      // s1 moves from the second tile to the first and s2 takes its place, so the grid must follow
      // the new order and not only add what is new.
      EXPECT_EQ(grid.picUrls(), (std::vector<std::string>{server.url("pics/s1.jpg"), server.url("pics/s2.jpg")}));
      EXPECT_EQ(grid.tiles()[1]->photo(), server.url("pics/s2.jpg"));
      EXPECT_EQ(asked("pics/s2.jpg"), 1u);
    }
  }
  EXPECT_EQ(header().bar().PraImageView->image()->name(), "D赞.png");
}

// A head kept across a reload shows the post as a head made for it would, whatever changed;
// it is kept only while it has the parts the post needs.
TEST_F(RelaNameDetailViewControllerTest, AKeptHeadShowsThePostAsANewHeadWould) {
  signIn(doctor());
  // Turns the usual post into a model with two thumbnails and lets the case edit its fields. An
  // empty function means no change.
  const auto post = [](std::function<void(RelaNameDetailMode&)> change) {
    RelaNameDetailMode one = base::kv::from<RelaNameDetailMode>(detailPost());
    one.minimgs = {"http://127.0.0.1:9/s0.png", "http://127.0.0.1:9/s1.png"};
    if (change) change(one);
    return one;
  };
  const std::string longText = repeated("诊", 220);
  // `before` shapes the post the old head is made from; `after` is applied on top of it. A head is
  // kept while its parts still fit: new words, names, counts or link can be filled in. A short
  // text grown long needs a switch the head lacks, and other pictures, a card instead of pictures
  // or a new card title need a new head.
  struct Case {
    const char* name;
    std::function<void(RelaNameDetailMode&)> before;
    std::function<void(RelaNameDetailMode&)> after;
    bool scanAllAfter;
    bool offersDeletion;
    bool kept;
  } cases[] = {
      {"praised and commented", {}, [](auto& p) { p.praiseNum = "3"; p.is_praise = "1"; p.commentNum = "9"; },
       false, true, true},
      {"another short text", {}, [](auto& p) { p.content = "心电图两例，请大家看看"; }, false, true, true},
      {"the author's name, photo, job and department", {},
       [](auto& p) {
         p.nickname = "王芳";
         p.userphoto = "http://127.0.0.1:9/u.png";
         p.user.job = "医师";
         p.user.subject = "";
         p.createtime = "2026-03-15 10:00";
       },
       false, true, true},
      {"friends asked already", {}, [](auto& p) { p.relation = "3"; }, false, true, true},
      {"the own post", {}, [](auto& p) { p.userid = kPid; }, false, true, true},
      {"the own post on a page that cannot delete", {}, [](auto& p) { p.userid = kPid; }, false, false, true},
      {"a long text unfolded", [&](auto& p) { p.content = longText; },
       [&](auto& p) { p.content = longText + "。"; }, true, true, true},
      {"the card's link", [](auto& p) { p.share = {"", "http://127.0.0.1:9/a", "", "共识", ""}; },
       [](auto& p) {
         p.share = {"", "http://127.0.0.1:9/b", "", "共识", ""};
         p.content = "";
       },
       false, true, true},
      {"nothing yet", {}, [](auto& p) { p.nickname = ""; }, false, true, true},
      {"a short text grown long", {}, [&](auto& p) { p.content = longText; }, false, true, false},
      {"other pictures", {}, [](auto& p) { p.minimgs = {"http://127.0.0.1:9/s2.png"}; }, false, true, false},
      {"pictures become a card", {}, [](auto& p) { p.share = {"", "http://127.0.0.1:9/a", "", "共识", ""}; },
       false, true, false},
      {"the card's title", [](auto& p) { p.share = {"", "http://127.0.0.1:9/a", "", "共识", ""}; },
       [](auto& p) { p.share = {"", "http://127.0.0.1:9/a", "", "新共识", ""}; }, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old head is built folded, and the state changes only afterwards, as when the doctor
    // unfolds a text between two loads.
    BoolEstance::sharedInstance()->setIsScanAll(false);
    const auto kept = RelaNameDetailHeaderView::create(post(c.before), true);
    BoolEstance::sharedInstance()->setIsScanAll(c.scanAllAfter);
    const RelaNameDetailMode changed = post([&](RelaNameDetailMode& p) {
      if (c.before) c.before(p);
      c.after(p);
    });
    // Returns the head it was given when that can be filled in, otherwise a new one; the pointers
    // tell which.
    const auto shown = RelaNameDetailHeaderView::showing(kept, changed, c.offersDeletion);
    EXPECT_EQ(shown == kept, c.kept);
    // Compares complete dumps with a head made from scratch in the same fold state, so something
    // left over from the old post shows up even if no case names it.
    EXPECT_EQ(ui::Inspector::dump(*shown),
              ui::Inspector::dump(*RelaNameDetailHeaderView::create(changed, c.offersDeletion)));
  }
  // The last case may leave the shared state changed; later tests expect texts to be folded.
  BoolEstance::sharedInstance()->setIsScanAll(false);
}

// A reply on the post is the doctor's from the tap of its send: the process ended while it was
// on its way, the post's page offers it again in its bar, to whom it answered, with words that it
// may have been sent; sent again, he is asked first.
TEST_F(RelaNameDetailViewControllerTest, ACommentEndedOnItsWayIsOfferedAgainInThePostsBar) {
  // The post's comments cannot be read: nobody can tell whether the service took it.
  server.on(kPageRoute, FakeReply::text("", "text/html", 500));
  // A failed ASSERT inside the helper ends only the helper; the wrapper ends the test too.
  ASSERT_NO_FATAL_FAILURE(sendAndEnd("同意您的看法", true));
  show(detailPost());
  // Text and addressee both come back, so what the doctor sees is the reply as he left it.
  EXPECT_EQ(page->commentTF()->text(), "同意您的看法");
  EXPECT_EQ(page->commentTF()->placeholder(), "  回复王芳");
  const auto alerts = harness.alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts.back()->message(), "这条评论上次发送时没有收到回复，可能已经发表，请先查看这条动态的评论，以免重复发表");
  alerts.back()->dismissWithClickedButtonIndex(0, false);
  harness.advance(1);
  page->btnClickAction(*page->commBtn());
  harness.advance(0.25);
  land();
  // This tap has only asked. The first alert was dismissed and has left the list, so the single
  // one here is the question.
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts().back()->message(), "这条评论上次发送时没有收到回复，可能已经发表，确定要再次发送吗？");
  ASSERT_TRUE(harness.pressAlertButton("发送"));
  harness.advance(0.25);
  land();
  const auto sent = server.requestsTo(kCommentRoute);
  // Two in all: the one whose answer was held back and the one just confirmed. The second must go
  // to the same person and comment as the first.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.back().param("touserid"), sent.front().param("touserid"));
  EXPECT_EQ(sent.back().param("commentid"), "1");
}

// A comment or reply whose answer never came is looked up in the post's comments as the page
// opens: one of his with its words after the newest its mark kept is the one the service took, and
// nothing is offered; none there (or another's), it is offered as unsent; comments that cannot be
// read, or a reply that holds no list of them, leave it offered with words.
TEST_F(RelaNameDetailViewControllerTest, ACommentTakenAfterTheTimeOutIsNotOfferedOnceThePostsCommentsShowIt) {
  const std::string text = "同意您的看法";
  // The usual comments, with the sent words added under id 88 by the given user. Without a user,
  // only the old comment with id 1 is there.
  const auto thread = [&](const std::optional<std::string>& by) {
    base::Value comments = detailPost()["commlist"];
    if (by)
      comments.push_back({{"id", "88"},
                          {"content", text},
                          {"user", {{"userid", *by}, {"nickname", "某人"}}},
                          {"touser", {{"userid", ""}, {"nickname", ""}}}});
    return comments;
  };
  // A missing value for comments means the list cannot be read, while an empty Value is an answer
  // without a list. Both leave the outcome unknown, so the text is offered with an alert; a list
  // that was read and lacks the comment settles it, so the text comes back without one.
  const struct {
    const char* name;
    std::optional<base::Value> comments;
    bool offered;
    bool withWords;
  } cases[] = {
      {"his, after the mark", thread(kPid), false, false},
      {"not there", thread(std::nullopt), true, false},
      {"another's words", thread("10002"), true, false},
      {"unread", std::nullopt, true, true},
      {"a reply that holds no list", base::Value(), true, true},
  };
  for (const bool reply : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(reply ? "a reply, " : "a comment, ") + c.name);
      // The old thread is served while sending, so the newest comment known at that time is id 1;
      // what the case serves afterwards is what the reopened page reads.
      serveComments(detailPost()["commlist"]);
      sendAndEnd(text, reply);
      serveComments(c.comments);
      show(detailPost());
      EXPECT_EQ(page->commentTF()->text(), c.offered ? text : "");
      EXPECT_EQ(harness.alerts().size(), c.withWords ? 1u : 0u);
      if (c.offered) {
        EXPECT_EQ(page->commentTF()->placeholder(), reply ? "  回复王芳" : "  请输入您的评论");
        // Stands for the doctor deleting the text himself, which drops the kept comment. Otherwise
        // it would be offered again in the next case.
        ASSERT_TRUE(page->commentTF()->replaceText(""));
      }
      leave();
    }
  }
}

// A kept comment is dropped only as the doctor deletes its text himself: the post's "评论"
// button emptying the bar, or leaving before the post (and the offer with it) has come, keeps it,
// and the next opening offers it again.
TEST_F(RelaNameDetailViewControllerTest, AKeptCommentSurvivesTheCommentButtonAndLeavingThePage) {
  const std::string text = "同意您的看法";
  // Each act opens the page and does one thing to the kept reply; `offered` says whether the
  // opening after that still brings it back.
  const struct {
    const char* name;
    std::function<void()> act;
    bool offered;
  } cases[] = {
      {"the comment button", [&] {
         show(detailPost());
         ASSERT_EQ(page->commentTF()->text(), text);
         tapBar(1002);
         EXPECT_EQ(page->commentTF()->text(), "");
       }, true},
      {"leaving before the post came", [&] {
         // show() cannot be used here because it waits for the post. The gate keeps the post back
         // until the page has been popped, so the offer never reaches the bar.
         auto gate = std::make_shared<testing_support::ReplyGate>();
         server.on(kDetailRoute, FakeReply::json(reply(detailPost())).heldBy(gate));
         page = AllocDeallocViewController::create<RelaNameDetailViewController>();
         RelaNameMode opening;
         opening.id = "120";
         page->setMode(opening);
         host(page);
         harness.advance(0.5);
         navigation->popViewControllerAnimated(false);
         gate->open();
         land();
       }, true},
      {"his own deleting", [&] {
         show(detailPost());
         ASSERT_EQ(page->commentTF()->text(), text);
         // Edits as the doctor would. Unlike the comment button, which also leaves the bar empty,
         // it gives the comment up.
         ASSERT_TRUE(page->commentTF()->replaceText(""));
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serveComments(detailPost()["commlist"]);
    sendAndEnd(text, true);
    c.act();
    leave();
    // The second opening is the real check: the first one showed the offer, and this one shows
    // whether it outlived the act.
    show(detailPost());
    EXPECT_EQ(page->commentTF()->text(), c.offered ? text : "");
    EXPECT_EQ(page->commentTF()->placeholder(), c.offered ? "  回复王芳" : "  请输入您的评论");
    if (c.offered) {
      ASSERT_TRUE(page->commentTF()->replaceText(""));
    }
    leave();
  }
}

// A comment the service refuses is told on the page, in its own words where it gave some; the
// text stays in the bar.
TEST_F(RelaNameDetailViewControllerTest, ARefusedCommentIsTold) {
  const struct {
    base::Value reply;
    const char* told;
  } cases[] = {
      {{{"code", 2}, {"msg", "评论功能已关闭"}}, "评论功能已关闭"},
      {{{"code", 2}, {"msg", ""}}, "评论失败"},
  };
  // One page serves both cases, so the second also shows that sending still works after a refusal.
  show(detailPost());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    server.on(kCommentRoute, FakeReply::json(c.reply));
    page->commentTF()->setText("同意");
    page->btnClickAction(*page->commBtn());
    harness.advance(0.25);
    land();
    EXPECT_EQ(takeAlert(), c.told);
    EXPECT_EQ(page->commentTF()->text(), "同意");
    EXPECT_EQ(page->model().commlist.size(), 1u) << "nothing added";
  }
}

TEST_F(RelaNameDetailViewControllerTest, QuickPraiseTapsPraiseOnceAndTheCommentButtonEndsAnAnswer) {
  show(detailPost());
  // Taps at 0, 0.1 and 0.2 seconds; the clock then reaches 0.45 before requests are counted, time
  // enough for the one praise to go out.
  for (int i = 0; i < 3; ++i) {
    tapBar(1001);
    harness.advance(0.1);
  }
  harness.advance(0.15);
  land();
  const auto sent = server.requestsTo(kPraiseRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("dynamicid"), "120");
  EXPECT_EQ(sent[0].param("touserid"), "10001");
  EXPECT_EQ(sent[0].param("type"), "1");
  // The doctor is put first among the praisers, and the count goes from 2 to 3.
  EXPECT_EQ(page->model().praiselist.front().userid, kPid);
  EXPECT_EQ(header().bar().praLabel->text(), "(3)");
  EXPECT_EQ(header().bar().PraImageView->image()->name(), "D赞.png");

  // An answer prepared, then the comment button: the next send is a plain comment.
  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "88"}}));
  auto& table = *page->TableView();
  page->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 1));
  EXPECT_EQ(page->commentTF()->placeholder(), "  回复王芳");
  tapBar(1002);
  page->commentTF()->setText("好的");
  page->btnClickAction(*page->commBtn());
  harness.advance(0.25);
  land();
  const auto comment = server.requestsTo(kCommentRoute).at(0);
  // Both fields are empty, though a row was tapped before: the comment button dropped the
  // addressee.
  EXPECT_EQ(comment.param("touserid"), "");
  EXPECT_EQ(comment.param("commentid"), "");

  // An empty send ends an answer; a blank one keeps it.
  page->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 1));
  // The text is set directly and not through the comment button, which would itself end the
  // answer. Blanks are refused with a message, and the next text still goes out as a reply to
  // comment 1.
  page->commentTF()->setText("   ");
  page->btnClickAction(*page->commBtn());
  EXPECT_EQ(harness.briefMessages().back(), "评论内容不能为空");
  page->commentTF()->setText("对");
  page->btnClickAction(*page->commBtn());
  harness.advance(0.25);
  land();
  EXPECT_EQ(server.requestsTo(kCommentRoute).back().param("commentid"), "1") << "blank kept the answer";
  page->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 1));
  // Sending an empty bar drops the addressee, so the 嗯 that follows goes out as a plain comment.
  page->commentTF()->setText("");
  page->btnClickAction(*page->commBtn());
  page->commentTF()->setText("嗯");
  page->btnClickAction(*page->commBtn());
  harness.advance(0.25);
  land();
  EXPECT_EQ(server.requestsTo(kCommentRoute).back().param("commentid"), "") << "empty ended the answer";
}

TEST_F(RelaNameDetailViewControllerTest, OwnCommentsWithoutAServerIdAreNotOfferedForDeletion) {
  base::Value data = detailPost();
  // The comment is his own, but "c-2" is not a number, so there is no id the service could delete
  // by. The null touser also has to be read as nobody answered.
  data["commlist"].push_back(
      {{"id", "c-2"}, {"content", "我的"}, {"user", {{"userid", kPid}, {"nickname", "王示例"}}}, {"touser", nullptr}});
  show(data);
  auto& table = *page->TableView();
  page->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 2));
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_TRUE(server.requestsTo(kCommentDelRoute).empty());
  EXPECT_EQ(page->model().commlist.size(), 2u) << "shown all the same";
}

TEST_F(RelaNameDetailViewControllerTest, DeletingAnOwnCommentTellsTheFeedFirst) {
  base::Value data = detailPost();
  // With a numeric id, his own comment can be deleted, unlike the one in the test above.
  data["commlist"].push_back({{"id", "5"},
                              {"content", "我的"},
                              {"user", {{"userid", kPid}, {"nickname", "王示例"}}},
                              {"touser", {{"userid", ""}}}});
  show(data);
  // The service refuses, which separates the two effects: the shared flag is set as soon as 删除 is
  // pressed, while the comment leaves the list only on success.
  server.on(kCommentDelRoute, FakeReply::json({{"code", 1}, {"msg", "忙"}}));
  page->didSelectRowAtIndexPath(*page->TableView(), ui::IndexPath::forRow(0, 2));
  ASSERT_TRUE(harness.alerts().back()->pressButton(std::string("删除")));
  EXPECT_TRUE(BoolEstance::sharedInstance()->isDelete()) << "set before the answer";
  land();
  EXPECT_EQ(page->model().commlist.size(), 2u);
}

// Offline stops a tap before it is counted, and the praise row takes no part at all. A tap on a
// comment is counted first and then goes by who is signed in and whose comment it is.
TEST_F(RelaNameDetailViewControllerTest, ARowTapAnswersAnothersCommentOffersTheOwnForDeletionOrAsksToLogIn) {
  base::Value data = detailPost();
  // Becomes section 2, after the praise names (0) and 王芳's comment (1), which is why the
  // own-comment case taps section 2.
  data["commlist"].push_back({{"id", "5"},
                              {"content", "我的"},
                              {"user", {{"userid", kPid}, {"nickname", "王示例"}}},
                              {"touser", {{"userid", ""}}}});
  struct Case {
    const char* name;
    base::Value who;
    bool reachable;
    int section;
    bool counted;
    const char* outcome;
  } cases[] = {
      {"offline", doctor(), false, 1, false, "offline"},        {"the praise names", doctor(), true, 0, false, "none"},
      {"a visitor", visitor(), true, 1, true, "login"},         {"the own comment", doctor(), true, 2, true, "prompt"},
      {"another's comment", doctor(), true, 1, true, "answer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(c.who);
    show(data);
    if (!c.reachable) offline();
    const std::size_t before = eventCount();
    const std::size_t messages = harness.briefMessages().size();
    // The outcomes are read straight after the call, without waiting, so each must follow within
    // the tap itself.
    page->didSelectRowAtIndexPath(*page->TableView(), ui::IndexPath::forRow(0, c.section));
    const std::string outcome = c.outcome;
    EXPECT_EQ(eventsSince(before) == std::vector<std::string>{"yqListCommentName"}, c.counted);
    EXPECT_EQ(offlineSaid(messages), outcome == "offline");
    EXPECT_EQ(loginPresented(), outcome == "login");
    EXPECT_EQ(!harness.alerts().empty() && harness.alerts().back()->message() == "是否要删除您发表的这条评论",
              outcome == "prompt");
    EXPECT_EQ(page->commentTF()->placeholder() == "  回复王芳", outcome == "answer");
    for (const auto& alert : harness.alerts()) alert->pressButton(std::string("取消"));
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  }
  // The head's bar speaks to a screen reader.
  for (const char* label : {"点赞", "评论", "分享"}) EXPECT_TRUE(harness.find(label)) << label;
}

TEST_F(RelaNameDetailViewControllerTest, ThePageReloadsAtEachAppearanceButNotAfterAPictureOrACardClosed) {
  show(detailPost());
  ASSERT_EQ(server.requestsTo(kDetailRoute).size(), 1u);
  navigation->pushViewController(ui::ViewController::create(), false);
  // Posted while another controller covers the page. The page notes it, skips the load at its next
  // appearance and clears the note, so only that one return is spared.
  base::NotificationCenter::defaultCenter().post("dismissPhoto");
  EXPECT_TRUE(page->isDissPhoto());
  harness.back();
  land();
  EXPECT_EQ(server.requestsTo(kDetailRoute).size(), 1u) << "back from the picture viewer: the post as it was";
  EXPECT_FALSE(page->isDissPhoto());
  navigation->pushViewController(ui::ViewController::create(), false);
  harness.back();
  land();
  EXPECT_EQ(server.requestsTo(kDetailRoute).size(), 2u) << "back from anywhere else: loaded again";
}

// ---- The comment bar ----

TEST_F(RelaNameDetailViewControllerTest, TheBarRidesOnTheKeyboardGrowsTo70PointsAndStaysSo) {
  show(detailPost());
  const double h = ui::Screen::main().bounds().height();
  const auto bar = page->commitView();
  const auto input = page->commentTF();
  // At rest the bar's top is 106 points above the screen's bottom and it is 43 high; with the
  // keyboard up it moves by exactly the keyboard's height.
  expectFrame(*bar, {0, h - 106, kW, 43});
  tapBar(1002);
  harness.advance(0.5);
  const double k = ui::Keyboard::height();
  expectFrame(*bar, {0, h - 106 - k, kW, 43});

  input->setText("一行");
  // Called by hand, as it would be after typing, since the resizing hangs on this call.
  page->textViewDidChange(*input);
  const double lower = bar->frame().y() + bar->frame().height();
  std::string lines;
  for (int i = 0; i < 3; ++i) lines += "第几行\n";
  input->setText(lines);
  page->textViewDidChange(*input);
  EXPECT_GT(bar->frame().height(), 43);
  EXPECT_DOUBLE_EQ(bar->frame().y() + bar->frame().height(), lower) << "it grows upwards";
  for (int i = 0; i < 10; ++i) lines += "更多\n";
  input->setText(lines);
  page->textViewDidChange(*input);
  // The input stops at 70 and the bar at 80, five points above and below. The lower edge has not
  // moved: h - k - 143 + 80 equals h - k - 106 + 43, both h - k - 63.
  expectFrame(*bar, {0, h - k - 143, kW, 80});
  expectFrame(*input, {7, 5, kW - 80, 70});
  input->setText("短");
  page->textViewDidChange(*input);
  EXPECT_EQ(input->frame().height(), 70) << "fixed from then on";

  // A comment that went out puts the bar back; the input grows no more.
  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "90"}}));
  page->btnClickAction(*page->commBtn());
  harness.advance(0.25);
  land();
  // Position and size go back to those at rest, with the input at 33 in a bar of 43. Having
  // reached its limit once, the input is fixed, so even many lines leave it at 33.
  expectFrame(*bar, {0, h - 106, kW, 43});
  expectFrame(*input, {7, 5, kW - 80, 33});
  input->setText(lines);
  page->textViewDidChange(*input);
  EXPECT_EQ(input->frame().height(), 33);
}

TEST_F(RelaNameDetailViewControllerTest, AVisitorStartingToWriteIsAskedToLogIn) {
  signIn(visitor());
  show(detailPost());
  // The input refuses the focus, so no keyboard comes up under the login page.
  page->commentTF()->becomeFirstResponder();
  EXPECT_FALSE(page->commentTF()->isFirstResponder());
  EXPECT_TRUE(loginPresented());
}

TEST_F(RelaNameDetailViewControllerTest, AMemoryWarningOffScreenLetsTheViewGoAndTheNextShowingLoadsAgain) {
  show(detailPost());
  page->didReceiveMemoryWarning();
  EXPECT_TRUE(page->isViewLoaded()) << "on screen it keeps its view";
  // Another controller covers the page, which is the condition for letting the view go.
  navigation->pushViewController(ui::ViewController::create(), false);
  land();
  page->didReceiveMemoryWarning();
  // Asks only whether the view exists; reaching for the view or its parts here could build it
  // again and hide the result.
  EXPECT_FALSE(page->isViewLoaded());
  const std::size_t loads = server.requestsTo(kDetailRoute).size();
  harness.back();
  land();
  EXPECT_TRUE(page->isViewLoaded());
  EXPECT_EQ(server.requestsTo(kDetailRoute).size(), loads + 1);
  EXPECT_TRUE(harness.shows("心电图一例"));
  EXPECT_EQ(page->pageOne(), 2);
}

// ---- Bad replies ----

TEST_F(RelaNameDetailViewControllerTest, OddValuesInThePostLeaveAReadablePage) {
  base::Value data = detailPost();
  data["praiseNum"] = "abc";
  // With no job or subject to show, the line holds the time alone.
  data["user"] = nullptr;
  data["minimgs"] = {"http://127.0.0.1:9/s0.png", "http://127.0.0.1:9/s1.png", "http://127.0.0.1:9/s2.png"};
  data["imgs"] = {"http://127.0.0.1:9/l0.png"};
  show(data);
  EXPECT_EQ(header().jobLabel()->text(), "2026-03-14 09:30");
  EXPECT_EQ(header().bar().praLabel->text(), "(abc)");
  EXPECT_EQ(RelaNameDetailViewController::getPraiseCellHeight(page->model()), 10);
  // 2000 is the second thumbnail, and only the first has a full-size picture.
  page->imageTapAction(2000);
  EXPECT_TRUE(harness.presentedControllers().empty());
  tapBar(1001);
  harness.advance(0.25);
  land();
  // The odd count is shown as it came until the praise, which then makes 0 + 1.
  EXPECT_EQ(page->model().praiseNum, "1") << "a count that is no number counts 0";
}

}  // namespace
}  // namespace circle_test
