// The discovery page: an expert's question-push switch read from the server and stored on
// leaving, every other doctor's two tools, and the answer-performance web page.

#include <memory>
#include <string>
#include <vector>

#include "Questions/AboutPerformanceViewController.h"
#include "Questions/FindOneTableViewCell.h"
#include "Questions/FindTwoTableViewCell.h"
#include "Questions/FindViewController.h"
#include "Questions/PromotionHomeViewController.h"
#include "QuestionsFixture.h"
#include "services/Analytics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/WebView.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// The tests tell reading from storing by the m parameter alone: getaskpush is asked when the page
// opens and setaskpush when it is left.
constexpr const char* kReadRoute = "index.interface.php?a=chat&m=getaskpush";
constexpr const char* kStoreRoute = "index.interface.php?a=chat&m=setaskpush";
constexpr const char* kPerformanceRoute = "club/doctorApp.interface.php?command=jixiao";
// An isjob of 2 gives the page its single switch section. The isjob table further down varies that
// one field and keeps the same xiaozhan, so the section count there can follow from nothing else.
const Value kExpert = {{"isjob", "2"}, {"xiaozhan", {{"dati", "1"}}}};

// The constructor gives the store, promotion and performance routes a good answer, so that a test
// which merely leaves the page or taps a row needs no set-up of its own. The read route is left
// out because its reply decides what the page does; open() takes it as an argument.
class DiscoveryTest : public QuestionsTest {
 protected:
  std::shared_ptr<FindViewController> page;

  DiscoveryTest() {
    server.on(kStoreRoute, FakeReply::json({{"code", 0}, {"msg", "设置成功"}}));
    server.on(kPromotionRoute, FakeReply::json(accepted(Value::object())));
    server.on(kPerformanceRoute, FakeReply::text("<html><body>答题绩效</body></html>"));
  }

  // Registers the read reply before the page exists, since the page asks on its own once pushed.
  // The requests so far are counted first: a test that calls this in a loop must wait for its new
  // read, and with two reads behind it the wait is for the third.
  void open(const Value& readReply) {
    server.on(kReadRoute, FakeReply::json(readReply));
    const auto before = server.requestsTo(kReadRoute).size();
    page = AllocDeallocViewController::create<FindViewController>();
    push(page);
    ASSERT_TRUE(waitForRequests(kReadRoute, before + 1));
    settle();
  }
  std::shared_ptr<ui::TableView> table() const { return harness.find<ui::TableView>(); }
  // Null when no switch cell is showing, which is how the tests check that a doctor has no switch.
  // Code that dereferences the result relies on an expert being signed in.
  std::shared_ptr<ui::Switch> pushSwitch() const {
    auto cell = harness.find<FindTwoTableViewCell>();
    return cell ? cell->switchButton() : nullptr;
  }
  // Runs what the press has queued but does not wait for the server. A test can therefore look at
  // the page while the store is still under way, or call settle() to let it finish.
  void pressBack() {
    ASSERT_TRUE(harness.back()) << harness.lastError();
    base::RunLoop::main().runPending();
  }
};

TEST_F(DiscoveryTest, ADoctorSeesThePromotionAndThePerformanceRowsAndTheStateIsReadAnyway) {
  signIn();
  // The reply says the switch is on although this doctor has no switch to show it; the request
  // itself is checked below.
  open(accepted("1"));
  EXPECT_EQ(page->title(), "发现");
  ASSERT_EQ(table()->numberOfSections(), 2);
  EXPECT_FALSE(pushSwitch());
  const std::pair<const char*, const char*> rows[] = {{"晋级申请", "promotionApplication"},
                                                      {"答题绩效", "answerJixiao"}};
  // The two tools stand in two sections of one row each, so the row index stays 0 while the
  // section counts.
  for (int section = 0; section < 2; ++section) {
    auto cell = std::dynamic_pointer_cast<FindOneTableViewCell>(
        table()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->toolNameLabel()->text(), rows[section].first);
    EXPECT_EQ(cell->toolImageView()->image()->name(), rows[section].second);
    EXPECT_EQ(cell->frame().height(), 44);
    EXPECT_EQ(page->heightForHeaderInSection(*table(), section), 16);
    EXPECT_EQ(page->heightForFooterInSection(*table(), section), 0.01);
  }
  auto read = server.requestsTo(kReadRoute).front();
  EXPECT_EQ(read.method, "GET");
  const std::string timestamp = read.param("timestamp");
  // A literal can match here only while the clock the page reads stands still, so this line also
  // fails if the page takes its time from elsewhere.
  EXPECT_EQ(timestamp, "1741915800");
  EXPECT_EQ(read.param("bind"), kPid);
  EXPECT_EQ(read.param("did"), kPid);
  EXPECT_EQ(read.param("cat"), "0");
  // The signed parts are the timestamp and then bind, in that order. When storing, bind has the
  // switch value appended, so the same rule then covers the value as well.
  EXPECT_EQ(read.param("sign"), sign({timestamp, kPid}));
}

TEST_F(DiscoveryTest, AnExpertSeesOnlyTheSwitchShowingTheServersState) {
  signIn(kExpert);
  const struct {
    Value data;
    // Text, number and boolean forms of 1 all mean on. A word, a zero or an object means off, and
    // none of them may leave the switch missing.
    bool on;
  } cases[] = {{"1", true}, {1, true}, {true, true}, {"0", false}, {0, false}, {"开", false}, {Value::object(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.dump());
    // The pages of earlier passes are not popped, so the lookups below have to reach the page just
    // pushed and not one beneath it.
    open(accepted(c.data));
    ASSERT_EQ(table()->numberOfSections(), 1);
    EXPECT_FALSE(harness.find<FindOneTableViewCell>());
    ASSERT_TRUE(pushSwitch());
    EXPECT_EQ(pushSwitch()->isOn(), c.on);
    EXPECT_TRUE(harness.shows("问题推送"));
  }
}

TEST_F(DiscoveryTest, TheExpertIsToldByTheNumberOfIsjobHoweverTheRecordWritesIt) {
  const struct {
    Value isjob;
    int sections;
  } cases[] = {{"2", 1}, {2, 1}, {"02", 1}, {"2 ", 1}, {"1", 2}, {"12", 2}, {"", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isjob.dump());
    // Signing in comes before open() because the page must be built on the record of this pass.
    signIn({{"isjob", c.isjob}, {"xiaozhan", {{"dati", "1"}}}});
    open(accepted("1"));
    EXPECT_EQ(table()->numberOfSections(), c.sections);
    EXPECT_EQ(static_cast<bool>(pushSwitch()), c.sections == 1);
  }
}

TEST_F(DiscoveryTest, TheSwitchIsStoredOnLeavingAndThePageStaysUntilTheServerAnswers) {
  signIn(kExpert);
  auto reply = FakeReply::json({{"code", 0}, {"msg", "设置成功"}});
  // The delay keeps the store unanswered long enough to look at the page between request and
  // reply.
  reply.delay = 0.3;
  server.on(kStoreRoute, reply);
  open(accepted("1"));
  // The state read was on, so one tap turns it off; that is why the stored value below is "0".
  ASSERT_TRUE(harness.tap(pushSwitch())) << harness.lastError();
  EXPECT_TRUE(server.requestsTo(kStoreRoute).empty()) << "moving the switch sends nothing";
  pressBack();
  pressBack();
  pressBack();
  // Waits for the request alone. Calling settle() here would let the reply in, and the check that
  // the page is still on top would come too late.
  ASSERT_TRUE(waitForRequests(kStoreRoute, 1));
  EXPECT_EQ(top(), page) << "the page stays until the reply";
  settle();
  ASSERT_EQ(server.requestsTo(kStoreRoute).size(), 1u) << "one store, however often the arrow is pressed";
  auto store = server.requestsTo(kStoreRoute).front();
  const std::string timestamp = store.param("timestamp");
  EXPECT_EQ(store.param("value"), "0");
  // bind is the doctor's id with the new value directly behind it: with the switch off, the id
  // followed by 0.
  EXPECT_EQ(store.param("bind"), std::string(kPid) + "0");
  EXPECT_EQ(store.param("did"), kPid);
  EXPECT_EQ(store.param("sign"), sign({timestamp, std::string(kPid) + "0"}));
  // Comparing the whole list fixes the order of the parameters and also fails if one is added.
  EXPECT_EQ(names(store), (std::vector<std::string>{"a", "m", "timestamp", "bind", "did", "value", "sign"}));
  EXPECT_EQ(top(), root) << "one pop, not the screen beneath as well";
  EXPECT_TRUE(harness.alerts().empty());
}

// A doctor has no control to change the state, yet leaving sends it all the same. The value must
// be the one read, since a default of off would overwrite the server's "1".
TEST_F(DiscoveryTest, ADoctorLeavingStoresTheStateThatWasRead) {
  signIn();
  open(accepted("1"));
  pressBack();
  settle();
  ASSERT_EQ(server.requestsTo(kStoreRoute).size(), 1u);
  EXPECT_EQ(server.requestsTo(kStoreRoute).front().param("value"), "1");
  EXPECT_EQ(top(), root);
}

TEST_F(DiscoveryTest, WithoutAStateFromTheServerThePageLeavesAtOnceAndStoresNothing) {
  signIn(kExpert);
  const struct {
    const char* name;
    Value reply;  // null: the read fails
    const char* alert;
  } cases[] = {
      {"refused", {{"code", 4}, {"msg", "用户不存在"}}, "用户不存在"},
      {"no code", {{"data", "1"}}, "服务器返回数据异常，请稍后重试"},
      {"refused without words", {{"code", 4}}, ""},
      {"failed", nullptr, "网络连接异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply.is_null()) {
      // The failing read is set up by hand because open() would register its own JSON reply over
      // the 500.
      server.on(kReadRoute, FakeReply::text("", "text/html", 500));
      page = AllocDeallocViewController::create<FindViewController>();
      push(page);
      settle();
    } else {
      open(c.reply);
    }
    // In the case without words the message is empty, so this wait is what proves that an alert
    // came up at all. It is dismissed afterwards, or the next pass would find the old one.
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), c.alert);
    dismissAlert();
    // The switch row is there even when the read failed, and it stands at off. That off is no
    // state from the server, so it must not be stored on leaving.
    EXPECT_FALSE(pushSwitch()->isOn());
    pressBack();
    settle();
    EXPECT_EQ(top(), root);
    EXPECT_TRUE(server.requestsTo(kStoreRoute).empty());
  }
}

// The read succeeds in each case, because without a state the page would leave without storing.
// The reply without a code carries the words of success and still counts as a failure: the code
// decides, not the message.
TEST_F(DiscoveryTest, AStoreThatWasNotTakenIsSaidAndThePageLeavesAllTheSame) {
  signIn(kExpert);
  const struct {
    const char* name;
    FakeReply reply;
    const char* alert;
  } cases[] = {
      {"refused", FakeReply::json({{"code", 2}, {"msg", "设置失败"}}), "设置失败"},
      {"no code", FakeReply::json({{"msg", "设置成功"}}), "服务器返回数据异常，请稍后重试"},
      {"failed", FakeReply::text("", "text/html", 500), "网络连接异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kStoreRoute, c.reply);
    open(accepted("1"));
    pressBack();
    settle();
    EXPECT_EQ(alertMessage(), c.alert);
    EXPECT_EQ(top(), root);
    dismissAlert();
  }
}

TEST_F(DiscoveryTest, TheToolRowsOpenThePromotionAndThePerformanceAndAreCounted) {
  signIn();
  open(accepted("0"));
  // Events counted before the first tap are skipped in the comparison, so it holds exactly what
  // the two taps add.
  const auto events = services::Analytics::shared()->events().size();
  ASSERT_TRUE(harness.tap("晋级申请")) << harness.lastError();
  finishAnimations();
  EXPECT_TRUE(std::dynamic_pointer_cast<PromotionHomeViewController>(top()));
  settle();
  navigation->popViewControllerAnimated(false);
  base::RunLoop::main().runPending();

  ASSERT_TRUE(harness.tap("答题绩效")) << harness.lastError();
  finishAnimations();
  auto performance = std::dynamic_pointer_cast<AboutPerformanceViewController>(top());
  ASSERT_TRUE(performance);
  EXPECT_EQ(performance->title(), "答题绩效");
  // One copy supplies both ends of the range below; iterators taken from two separate calls might
  // belong to different vectors.
  const auto all = services::Analytics::shared()->events();
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(events), all.end()),
            (std::vector<std::string>{"Promotion", "performance"}));
  // The table is looked up in the page's own view because the performance page now lies over it.
  EXPECT_FALSE(firstIn<ui::TableView>(page->view())->indexPathForSelectedRow()) << "a touched row is deselected";
}

TEST_F(DiscoveryTest, ThePerformancePageLoadsTheServersUnsignedPageOrSaysTheNetworkFailed) {
  signIn();
  // The argument changes the title and nothing else: both values load the same address.
  for (int from : {0, 1}) {
    SCOPED_TRACE(from);
    auto performance = AboutPerformanceViewController::create(from);
    push(performance);
    EXPECT_EQ(performance->title(), from == 0 ? "答题绩效" : "你感兴趣的活动");
    auto web = harness.find<ui::WebView>();
    ASSERT_TRUE(web);
    ASSERT_TRUE(harness.runUntil([&] { return !web->isLoading(); }));
    // The whole address is compared, so a signature or any other added parameter would fail here.
    EXPECT_EQ(web->request()->url, server.baseURL() + "club/doctorApp.interface.php?command=jixiao&userid=10086");
    EXPECT_EQ(web->documentText(), "<html><body>答题绩效</body></html>");
    EXPECT_FALSE(performance->view()->viewWithTag(501));
  }
  // The server stops before the new page is created, so its load can't succeed. The view tagged
  // 501, absent after the good loads above, must now appear.
  server.stop();
  auto performance = AboutPerformanceViewController::create(0);
  push(performance);
  ASSERT_TRUE(harness.runUntil([&] { return performance->view()->viewWithTag(501) != nullptr; }));
  EXPECT_TRUE(harness.shows(BasicViewController::placeholderText(501)));
}

}  // namespace
}  // namespace questions_test
