// The lists of doctors: the list of its type asked at every appearance by the circle's
// frame, its rows (name and title, department and hospital, "加好友" by relation), the friend
// request or the log-in, and a row's card by the server's friends, the doctor tapped, one
// look-up at a time. A refused or failed list keeps the rows; a list whose `data` is no list
// is refused.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Circle/CircleApi.h"
#include "Circle/CircleMeasure.h"
#include "Circle/DoctorListCell.h"
#include "Circle/InterestedViewController.h"
#include "CircleFixture.h"
#include "Contacts/NameCardInfoViewController.h"
#include "Contacts/SearchFriendInfoViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;

// The fake server is keyed by these routes both to set an answer and to count or read the requests
// that came. Setting a route again changes the answer for later requests, which the tests use to
// vary the server between steps.
constexpr const char* kDoctorListRoute = "index.interface.php?a=doctor&m=doctor_list_all";
constexpr const char* kRelationRoute = "index.interface.php?a=chat&m=getRelation";
constexpr const char* kCardRoute = "index.interface.php?a=doctor&m=doctor_row";
// The relation look-up is sent and signed in this name, not in the numeric user id, so the
// signed-in record has to carry it.
constexpr const char* kImName = "did_10086";

base::Value doctorRecord() {
  base::Value record = doctor();
  record["huanxin_username"] = kImName;
  return record;
}

// The default relation "0" leaves the "加好友" button showing, so tests that are not about the
// relation get a button on their rows without asking for it.
base::Value entry(const char* id, const char* name, const char* subject = "神经内科", const char* relation = "0") {
  return {{"userid", id},          {"realname", name},     {"job", "住院医师"}, {"subject", subject},
          {"hospital", "华西医院"}, {"relation", relation}, {"photo", ""}};
}

base::Value listOf(std::initializer_list<base::Value> doctors) {
  base::Value data = base::Value::array();
  for (const auto& doctor : doctors) data.push_back(doctor);
  return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}};
}

base::Value threeDoctors() { return listOf({entry("10004", "刘洋"), entry("10005", "黄敏"), entry("10007", "孙磊")}); }

// The ids are values, not strings, so that a case can list a friend as the text "10005", as the
// number 10005 or as "abc".
base::Value friendsOf(std::initializer_list<base::Value> ids) {
  base::Value data = base::Value::array();
  for (const auto& id : ids) data.push_back({{"id", id}, {"hxusername", ""}, {"realname", ""}});
  return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}};
}

// Each test starts signed in as a doctor with three strangers to list. It changes the answers it
// cares about, opens the screen, and reads the result from the cells, the top controller and the
// requests the server got.
class InterestedViewControllerTest : public CircleTest {
 protected:
  std::shared_ptr<InterestedViewController> list;
  // Held apart from the screen because the table is hidden while there are no doctors, and the
  // tests still have to reach it then.
  std::shared_ptr<ui::TableView> listTable;

  // The one friend here, 10001, is not among the three listed doctors, so a tapped row opens a
  // stranger's card unless a test sets another relation answer.
  InterestedViewControllerTest() {
    signIn(doctorRecord());
    server.on(kDoctorListRoute, FakeReply::json(threeDoctors()));
    server.on(kRelationRoute, FakeReply::json(friendsOf({"10001"})));
    server.on(kCardRoute, FakeReply::json({{"code", 0}, {"msg", ""}, {"data", {{"nickname", "同事"}}}}));
  }

  // The type has to be set before hosting, because the screen asks for its list as it appears and
  // sends the type with it. A second call makes a new screen and replaces both held pointers, so
  // loops start each case without rows from the last one.
  void open(const std::string& type = "1") {
    list = AllocDeallocViewController::create<InterestedViewController>();
    list->setType(type);
    host(list);
    land();
    listTable = tableIn(*list);
  }
  void answerList(const base::Value& reply) { server.on(kDoctorListRoute, FakeReply::json(reply)); }
  // Asks on the screen already open, without a new appearance, so the rows it had are still there
  // to be kept or replaced. Calling open() would lose them.
  void reload() {
    list->request_dcotorList_connection();
    land();
  }
  // The list, also while it is hidden.
  static std::shared_ptr<ui::TableView> tableIn(InterestedViewController& screen) {
    for (const auto& view : screen.view()->subviews())
      if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) return table;
    return nullptr;
  }
  const std::shared_ptr<ui::TableView>& table() const { return listTable; }
  std::shared_ptr<DoctorListCell> row(int index) const {
    return std::dynamic_pointer_cast<DoctorListCell>(table()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
  }
  // Reads the ids from the cells and not from the controller, so it checks what each row really
  // carries, in row order. It takes for granted that the table's rows are doctor cells.
  std::vector<std::string> shownIds() const {
    std::vector<std::string> ids;
    for (int i = 0; i < table()->numberOfRowsInSection(0); ++i) ids.push_back(row(i)->model().userid);
    return ids;
  }
  // Finds the button by its title, hidden or not. Null therefore means there is no such button at
  // all, and whether it is offered has to be asked with isHidden().
  static std::shared_ptr<ui::Button> addButtonOf(const ui::TableViewCell& cell) {
    for (const auto& view : cell.contentView()->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->currentTitle() == "加好友")
        return button;
    return nullptr;
  }
  // The count moves on for labels alone, since `seen++` is reached after the cast has succeeded;
  // buttons and pictures in between do not shift the index. Index 0 is the name and title, index 1
  // the department and hospital.
  static std::shared_ptr<ui::Label> labelOf(const ui::TableViewCell& cell, int index) {
    int seen = 0;
    for (const auto& view : cell.contentView()->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && seen++ == index) return label;
    return nullptr;
  }
  // Runs what is pending but does not wait for the server, so a test can tap again while the
  // look-up is still under way. Callers that want the card follow it with land().
  void tapRow(int index) {
    list->didSelectRowAtIndexPath(*table(), ui::IndexPath::forRow(index, 0));
    base::RunLoop::main().runPending();
  }
  // The doctor whose card the top screen asks the server for.
  std::string cardDoctor() const {
    const auto asked = server.requestsTo(kCardRoute);
    return asked.empty() ? std::string() : asked.back().param("userid");
  }
};

// The number 1 alone gives the first title. "01" reads as 1 and gets it too, while "2", "8", the
// empty text and "abc" all fall to the other title.
TEST_F(InterestedViewControllerTest, TheTitleFollowsTheTypeReadAsANumber) {
  struct Case {
    const char* type;
    const char* title;
  } cases[] = {{"1", "您可能感兴趣的人"},   {"01", "您可能感兴趣的人"}, {"2", "TA看了我的个人资料"},
               {"8", "TA看了我的个人资料"}, {"", "TA看了我的个人资料"}, {"abc", "TA看了我的个人资料"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    open(c.type);
    EXPECT_EQ(list->title(), c.title);
  }
}

// The bind is the user id followed directly by the type: "10086" and "1" give "100861", and a
// visitor, who goes as "0", gives "01". The sign is made over that same joined text.
TEST_F(InterestedViewControllerTest, TheListIsAskedByTheCirclesFrameForADoctorOrAVisitor) {
  struct Case {
    const char* who;
    base::Value record;
    const char* type;
    const char* userid;
    const char* bind;
  } cases[] = {{"doctor", doctorRecord(), "1", "10086", "100861"},
               {"doctor, visitors", doctorRecord(), "2", "10086", "100862"},
               {"visitor", visitor(), "1", "0", "01"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    signIn(c.record);
    // The server keeps its requests across the cases, so the count is compared with the one
    // before; exactly one more means one request for one appearance.
    const std::size_t before = server.requestsTo(kDoctorListRoute).size();
    open(c.type);
    const auto sent = server.requestsTo(kDoctorListRoute);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().method, "POST");
    EXPECT_EQ(sent.back().path, "/app/1.1/index.interface.php");
    const net::form::Pairs expected = {{"a", "doctor"},   {"m", "doctor_list_all"}, {"userid", c.userid},
                                       {"type", c.type},  {"bind", c.bind},         {"page", "1"},
                                       {"sign", sign(c.bind)}};
    // The whole form is compared, so a field added or left out fails as surely as a wrong value.
    EXPECT_EQ(sent.back().form, expected);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"10004", "10005", "10007"}));
  }
}

// Relations 2, 3 and 4 take the request away. Anything else offers it, including an empty relation
// and the unlisted value "5".
TEST_F(InterestedViewControllerTest, ARowShowsNameAndTitleDepartmentAndHospitalAndTheRequestByRelation) {
  struct Case {
    const char* relation;
    bool offered;
  } cases[] = {{"0", true}, {"1", true}, {"", true}, {"2", false}, {"3", false}, {"4", false}, {"5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relation);
    answerList(listOf({entry("10004", "刘洋", "神经内科", c.relation)}));
    open();
    auto cell = row(0);
    ASSERT_TRUE(cell);
    auto add = addButtonOf(*cell);
    // The button has to be there in each case: a doctor who cannot be asked has it hidden, not
    // removed.
    ASSERT_TRUE(add);
    EXPECT_EQ(!add->isHidden(), c.offered);
  }
  answerList(listOf({entry("10004", "刘洋"), entry("10005", "黄敏", "")}));
  open();
  EXPECT_EQ(list->heightForRowAtIndexPath(*table(), ui::IndexPath::forRow(0, 0)), 62.5);
  auto name = labelOf(*row(0), 0);
  ASSERT_TRUE(name && name->attributedText());
  EXPECT_EQ(name->text(), "刘洋    住院医师") << "four blanks";
  // Positions count characters. "刘洋" fills 0 and 1, so 1 is the last one in the name's own colour
  // and font, and 2 is the first blank after it.
  const ui::TextAttributes own = name->attributedText()->attributesAt(1);
  EXPECT_EQ(own.foregroundColor, CircleMeasure::colour("#0dc3ce"));
  ASSERT_TRUE(own.font);
  EXPECT_EQ(own.font->pointSize, 16);
  EXPECT_FALSE(name->attributedText()->attributesAt(2).foregroundColor) << "the title keeps the label's style";
  EXPECT_EQ(labelOf(*row(0), 1)->text(), "神经内科    华西医院");
  EXPECT_EQ(labelOf(*row(1), 1)->text(), "华西医院") << "no department: the hospital alone";
}

TEST_F(InterestedViewControllerTest, AddingAFriendOpensTheRequestOrTheLogIn) {
  open();
  std::size_t before = eventCount();
  ASSERT_TRUE(harness.tap(addButtonOf(*row(1)))) << harness.lastError();
  land();
  EXPECT_TRUE(harness.shows("验证消息"));
  // The event is counted once per tap, for a doctor and for a visitor alike, so it does not depend
  // on which screen follows.
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"yqListAddf"}));
  harness.back();
  land();

  // The list stays open while the user changes to a visitor. The choice between request and log-in
  // is thus made at the tap, not when the rows were built.
  signIn(visitor());
  before = eventCount();
  ASSERT_TRUE(harness.tap(addButtonOf(*row(1))));
  land();
  EXPECT_EQ(harness.presentedControllers().size(), 1u) << "the log-in, not the request";
  // The log-in is presented over the list and not pushed, so the navigation stack still ends with
  // the list.
  EXPECT_EQ(navigation->viewControllers().back(), list);
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"yqListAddf"}));
}

// The list is not asked again here, and its answer still says relation "0" for everyone. The
// button that goes away does so because of the notice alone, matched by `pid` with the row's user
// id.
TEST_F(InterestedViewControllerTest, ASentRequestMarksOnlyTheAskedDoctor) {
  open();
  base::NotificationCenter::defaultCenter().post("addFriend", nullptr, base::Value{{"pid", "10005"}});
  base::RunLoop::main().runPending();
  EXPECT_FALSE(addButtonOf(*row(0))->isHidden());
  EXPECT_TRUE(addButtonOf(*row(1))->isHidden()) << "黄敏 was asked";
  EXPECT_FALSE(addButtonOf(*row(2))->isHidden());
  base::NotificationCenter::defaultCenter().post("addFriend");
  base::RunLoop::main().runPending();
  EXPECT_FALSE(addButtonOf(*row(0))->isHidden()) << "a notice naming nobody marks nobody";
}

// An accepted answer decides by whether the tapped doctor's id is among the friends, as text or as
// number; an entry like "abc" is passed over, and no `data` at all means no friends. An answer
// that is refused, lacks its code, cannot be read or fails opens no card, even where its data
// names the doctor.
TEST_F(InterestedViewControllerTest, ARowOpensTheFriendsOrTheStrangersCardAsTheServerSays) {
  struct Case {
    const char* what;
    FakeReply relation;
    const char* card;  // "friend", "stranger" or "" for none
  } cases[] = {
      {"a friend", FakeReply::json(friendsOf({"10001", "10005"})), "friend"},
      {"a friend by a numeric id", FakeReply::json(friendsOf({10005})), "friend"},
      {"no friend", FakeReply::json(friendsOf({"10001", "abc"})), "stranger"},
      {"no friends listed", FakeReply::json({{"code", 0}, {"msg", ""}}), "stranger"},
      {"refused", FakeReply::json({{"code", 1}, {"msg", "失败"}, {"data", friendsOf({"10005"})["data"]}}), ""},
      {"without code", FakeReply::json({{"data", friendsOf({"10005"})["data"]}}), ""},
      {"not JSON", FakeReply::text("<html>", "text/html"), ""},
      {"failed", FakeReply::text("", "text/html", 500), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kRelationRoute, c.relation);
    open();
    // Counted before the tap, so the cases without a card can show that none was asked for, and
    // not merely that the list is still on top.
    const std::size_t cards = server.requestsTo(kCardRoute).size();
    tapRow(1);
    land();
    auto top = harness.topViewController();
    // With no card opened the top is still the list, which matches neither cast and gives the
    // empty text.
    const std::string card = std::dynamic_pointer_cast<NameCardInfoViewController>(top)       ? "friend"
                             : std::dynamic_pointer_cast<SearchFriendInfoViewController>(top) ? "stranger"
                                                                                              : "";
    EXPECT_EQ(card, c.card);
    if (card.empty()) {
      EXPECT_EQ(server.requestsTo(kCardRoute).size(), cards);
    } else {
      EXPECT_EQ(cardDoctor(), "10005");
    }
  }
  const auto asked = server.requestsTo(kRelationRoute).back();
  EXPECT_EQ(asked.method, "GET");
  // The timestamp comes from the clock, so the test reads it back from the request and works out
  // the sign from it: the MD5 of timestamp, name and key joined without separators.
  const std::string timestamp = asked.param("timestamp");
  EXPECT_EQ(asked.param("sign"), Md5::getMd5_32Bit_String(timestamp + kImName + ApiSign::apiKey()));
  EXPECT_EQ(asked.param("bind"), kImName);
  EXPECT_EQ(asked.param("username"), kImName);
}

TEST_F(InterestedViewControllerTest, AVisitorsRowTapLeadsToTheLogIn) {
  signIn(visitor());
  open();
  tapRow(0);
  land();
  EXPECT_EQ(harness.presentedControllers().size(), 1u);
  // A visitor is turned to the log-in before any look-up is made, so the server hears nothing of
  // the tap.
  EXPECT_TRUE(server.requestsTo(kRelationRoute).empty());
  EXPECT_EQ(navigation->viewControllers().back(), list);
}

TEST_F(InterestedViewControllerTest, OneLookUpAtATimeOpensOneCard) {
  FakeReply slow = FakeReply::json(friendsOf({"10004"}));
  // The delay keeps the first look-up unanswered while the two further taps come in.
  slow.delay = 0.3;
  server.on(kRelationRoute, slow);
  open();
  tapRow(0);
  tapRow(0);
  // A tap on another doctor during the look-up is dropped, not queued and not put in place of the
  // first: the one card that opens is for 10004.
  tapRow(2);
  land();
  EXPECT_EQ(server.requestsTo(kRelationRoute).size(), 1u);
  EXPECT_EQ(harness.navigationStack().size(), 3u) << "the root, the list and one card";
  EXPECT_TRUE(std::dynamic_pointer_cast<NameCardInfoViewController>(harness.topViewController()));
  EXPECT_EQ(cardDoctor(), "10004");
  ASSERT_TRUE(harness.back()) << harness.lastError();
  land();
  // The guard has to be released once the look-up is answered, or the list would take no more
  // taps. 10007 is not among the friends, so this second card is a stranger's.
  tapRow(2);
  land();
  EXPECT_EQ(server.requestsTo(kRelationRoute).size(), 2u) << "the answered look-up lets the next one go";
  EXPECT_EQ(cardDoctor(), "10007");
}

// The doctor is fixed at the tap and not found again by row. Row 1 is 10005 when tapped, but 10004
// after the reload, so going by the index would open the wrong card, and of the wrong kind, since
// 10005 alone is a friend.
TEST_F(InterestedViewControllerTest, ALookUpAnsweredAfterAReloadOpensTheDoctorTapped) {
  FakeReply slow = FakeReply::json(friendsOf({"10005"}));
  slow.delay = 0.3;
  server.on(kRelationRoute, slow);
  open();
  tapRow(1);
  // The look-up must have reached the server before the list changes, so that the reload falls
  // between the tap and its answer.
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kRelationRoute).size() == 1; }));
  answerList(listOf({entry("10007", "孙磊"), entry("10004", "刘洋")}));
  list->request_dcotorList_connection();
  // Waits for the new rows alone, while the delayed look-up is still out; land() then lets that
  // answer arrive.
  ASSERT_TRUE(harness.runUntil([&] { return shownIds().front() == "10007"; }));
  land();
  EXPECT_TRUE(std::dynamic_pointer_cast<NameCardInfoViewController>(harness.topViewController()));
  EXPECT_EQ(cardDoctor(), "10005") << "黄敏 was tapped, though the list moved on";
}

TEST_F(InterestedViewControllerTest, TheListIsAskedAgainAtEveryAppearance) {
  open();
  EXPECT_EQ(server.requestsTo(kDoctorListRoute).size(), 1u);
  tapRow(0);
  land();
  ASSERT_TRUE(std::dynamic_pointer_cast<SearchFriendInfoViewController>(harness.topViewController()));
  // Set while the card covers the list, so the new row can come only from a request made on the
  // way back.
  answerList(listOf({entry("10003", "张伟")}));
  ASSERT_TRUE(harness.back()) << harness.lastError();
  land();
  EXPECT_EQ(server.requestsTo(kDoctorListRoute).size(), 2u);
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"10003"}));
}

// The refused and code-less answers carry an empty array: had it been taken, the table would give
// way to the placeholder. The next three are accepted by their code, but their `data` is of the
// wrong kind.
TEST_F(InterestedViewControllerTest, ARefusedFailedOrUnusableListKeepsTheRows) {
  struct Case {
    const char* what;
    FakeReply reply;
  } cases[] = {
      {"refused", FakeReply::json({{"code", 1}, {"msg", "失败"}, {"data", base::Value::array()}})},
      {"without code", FakeReply::json({{"data", base::Value::array()}})},
      {"data an object", FakeReply::json({{"code", 0}, {"data", {{"userid", "10003"}}}})},
      {"data a text", FakeReply::json({{"code", 0}, {"data", "10003"}})},
      {"data a number", FakeReply::json({{"code", 0}, {"data", 3}})},
      {"not JSON", FakeReply::text("<html>", "text/html")},
      {"failed", FakeReply::text("", "text/html", 500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case fills a fresh screen with three doctors first, since keeping the rows can be seen
    // only where there are some.
    answerList(threeDoctors());
    open();
    server.on(kDoctorListRoute, c.reply);
    reload();
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"10004", "10005", "10007"}));
    EXPECT_FALSE(table()->isHidden());
    EXPECT_FALSE(harness.shows("暂无数据"));
  }
}

TEST_F(InterestedViewControllerTest, AnEmptyListShowsThePlaceholderUntilDoctorsCome) {
  // An empty array, no `data` and a null `data` all count as an accepted list of nobody, unlike
  // data of another kind, which is refused.
  for (const base::Value& empty : {listOf({}), base::Value{{"code", 0}, {"msg", ""}},
                                   base::Value{{"code", 0}, {"data", nullptr}}}) {
    SCOPED_TRACE(empty.dump());
    answerList(empty);
    open();
    EXPECT_TRUE(table()->isHidden());
    EXPECT_TRUE(harness.shows("暂无数据"));
    EXPECT_EQ(harness.findTag(501), list->containView());
  }
  // The screen of the last case is still open, so this reload shows the table coming back and the
  // placeholder going on the same screen.
  answerList(threeDoctors());
  reload();
  EXPECT_FALSE(table()->isHidden());
  EXPECT_FALSE(harness.shows("暂无数据"));
  EXPECT_EQ(shownIds().size(), 3u);
}

// Two requests overlap and the older is answered last. Its single doctor, 10003, must not replace
// the three of the newer one.
TEST_F(InterestedViewControllerTest, TheNewestListWins) {
  FakeReply slow = FakeReply::json(listOf({entry("10003", "张伟")}));
  slow.delay = 0.3;
  server.on(kDoctorListRoute, slow);
  // Built by hand, because open() would wait for the slow answer and leave nothing to overlap.
  list = AllocDeallocViewController::create<InterestedViewController>();
  list->setType("1");
  host(list);
  listTable = tableIn(*list);
  // The first request has to be at the server before the answer is changed, or it would get the
  // quick list as well.
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kDoctorListRoute).size() == 1; }));
  answerList(threeDoctors());
  list->request_dcotorList_connection();
  land();
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"10004", "10005", "10007"}));
}

// ---- Bad input ----

TEST_F(InterestedViewControllerTest, OnlyObjectsWithAServerIdBecomeDoctors) {
  // Of the eight entries the first and the last become doctors. The others are no objects, or have
  // an id that is not digits, is thirty digits long, or is null. One bad entry does not cost the
  // good ones their place.
  base::Value data = base::Value::array();
  data.push_back(entry("10004", "刘洋"));
  data.push_back(nullptr);
  data.push_back("10005");
  data.push_back(base::Value::array());
  data.push_back(entry("abc", "字母"));
  data.push_back(entry("123456789012345678901234567890", "太长"));
  data.push_back({{"userid", nullptr}, {"realname", "无号"}});
  data.push_back({{"userid", 10007}, {"realname", nullptr}, {"job", nullptr}, {"subject", nullptr},
                  {"hospital", nullptr}, {"relation", nullptr}});
  // The parser is asked directly first, then the same data goes through the screen, so a failure
  // tells which of the two is at fault.
  const auto answer = CircleApi::doctorListOf({{"code", 0}, {"data", data}});
  ASSERT_TRUE(answer.isAccepted());
  ASSERT_EQ(answer.value().size(), 2u);
  EXPECT_EQ(answer.value()[0].realname, "刘洋");
  EXPECT_EQ(answer.value()[1].userid, "10007") << "a numeric id reads as its digits";
  EXPECT_EQ(answer.value()[1].realname, "");

  answerList({{"code", 0}, {"data", data}});
  open();
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"10004", "10007"}));
  // The name and title are both empty here, which leaves the four blanks that stand between them.
  EXPECT_EQ(labelOf(*row(1), 0)->text(), "    ") << "nulls show as nothing";
  // A null relation counts like an empty one, so the request is offered.
  EXPECT_FALSE(addButtonOf(*row(1))->isHidden());

  // A text, an object and a true in place of the list make the whole answer refused, and marked as
  // a bad reply, though its code is 0.
  for (const base::Value& bad : {base::Value{{"code", 0}, {"data", "x"}}, base::Value{{"code", 0}, {"data", {{"a", 1}}}},
                                 base::Value{{"code", 0}, {"data", true}}}) {
    SCOPED_TRACE(bad.dump());
    const auto refused = CircleApi::doctorListOf(bad);
    EXPECT_TRUE(refused.isRefused());
    EXPECT_TRUE(refused.isBadReply());
  }
}

}  // namespace
}  // namespace circle_test
