/*
 * Opens the colleague-picking share screen inside a hosted navigation stack and drives it as the
 * doctor would: search, pick a name, type a note, send or cancel. A registered server reply feeds
 * the list, and a message hub records what reaches the colleagues in `routed`. Tests register the
 * reply first, then call open(), pick() and send(), and judge the result by the routed messages,
 * the brief messages and whether the screen is still on top. Helpers share `screen` and
 * `navigation`, so each open() points them at a new screen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Contacts/NameCardTableViewCell.h"
#include "Messaging/ChooseFriendViewController.h"
#include "Messaging/ShareAlertView.h"
#include "MessagingFixture.h"
#include "Tool/Md5.h"
#include "Tool/PlaceholderTextView.h"
#include "base/FileCalls.h"
#include "base/Text.h"
#include "support/BlankTexts.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/LayoutConstraint.h"
#include "ui/Screen.h"
#include "ui/SearchResultsTableView.h"

namespace messaging_test {
namespace {

constexpr const char* kRelationRoute = "index.interface.php?a=chat&m=getRelation";
// The API key of the shipped settings.
constexpr const char* kApiKey = "e09c8a62810e2780efafcd9d79a680ee";
constexpr const char* kTitle = "高血压患者的家庭血压监测";
constexpr const char* kUrl = "http://example.org/pages/hypertension.html";

// Each key is present even when its value is "", so an entry that lacks a key has to be written
// out by hand. The mobile is derived from the id: id "7" gives "1387".
base::Value entry(const std::string& id, const std::string& im, const std::string& name,
                      const std::string& photo = "") {
  return {{"id", id}, {"hxusername", im}, {"mobile", "138" + id}, {"photo", photo}, {"realname", name}};
}

// What one section of the list shows: its header ("" for none) and its names.
struct Group {
  std::string title;
  std::vector<std::string> names;
  // Lets EXPECT_EQ compare whole lists of groups, so the order of the sections and of the names
  // within them counts too.
  bool operator==(const Group&) const = default;
};
// gtest picks this up to print a group in a failed comparison, for example "Z: 周敏 张伟".
std::ostream& operator<<(std::ostream& out, const Group& group) {
  out << group.title << ":";
  for (const auto& name : group.names) out << " " << name;
  return out;
}

class ChooseFriendTest : public MessagingFixture {
 protected:
  std::shared_ptr<ChooseFriendViewController> screen;
  // What the hub routed to the colleagues, in order.
  std::vector<services::im::MessageRecord> routed;

  // The base SetUp comes first because the loop below already uses `hub`. An empty result from
  // createAccount counts as success, and the hasAccount check avoids creating a peer twice.
  void SetUp() override {
    MessagingFixture::SetUp();
    for (const char* peer : {"did_8", "did_9"})
      if (!hub->hasAccount(peer)) {
        ASSERT_FALSE(hub->createAccount(peer, std::string("pw-") + peer).has_value());
      }
    // All three peers append to the same vector, so its order is the order of routing across
    // recipients. The peer did_404, used for the failing share, gets neither an account nor a
    // handler here.
    for (const char* peer : {kColleagueIm, "did_8", "did_9"})
      hub->setMessageHandler(peer, [this](const services::im::MessageRecord& m) { routed.push_back(m); });
  }

  // Wraps the entries in the envelope of a successful reply, code 0. Call it before open(), so
  // that the reply is in place when the screen asks.
  void answer(base::Value entries) {
    server.on(kRelationRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", std::move(entries)}}));
  }
  // The assistant comes first so that every test using this list also relies on it being left out.
  // Only 李医生 has a photo, which is what later shows up as her `toAvatar`.
  void answerColleagues() {
    answer(base::Value::array({entry("1", "doctor_assistant", "消息小助手"), entry("7", kColleagueIm, "赵医生"),
                               entry("8", "did_8", "李医生", "http://127.0.0.1:9/8.png"),
                               entry("9", "did_9", "Anna Lee")}));
  }

  // The values are set before the push, so they are in place when the screen's view appears. The
  // screen is pushed over a plain root controller, which leaves something to return to when it
  // closes.
  std::shared_ptr<ChooseFriendViewController> open(const std::string& imageUrl = "", const std::string& shareId = "") {
    screen = AllocDeallocViewController::create<ChooseFriendViewController>();
    screen->setImageUrl(imageUrl);
    screen->setTitleStr(kTitle);
    screen->setShareUrl(kUrl);
    screen->setShareId(shareId);
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness->host(navigation);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }

  // Looks only at the direct subviews of the screen's view and takes the first table. It needs an
  // opened screen, as the callers use the result without a null check.
  std::shared_ptr<ui::TableView> list() const {
    for (const auto& view : screen->view()->subviews())
      if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) return table;
    return nullptr;
  }
  // Asks the screen for the cell and passes the table along, so one helper reads both the full
  // list and the search results. A cell of another type yields "?", which fails the comparison
  // instead of crashing.
  std::string nameIn(ui::TableView& table, int section, int row) {
    auto cell = std::dynamic_pointer_cast<NameCardTableViewCell>(
        screen->cellForRowAtIndexPath(table, ui::IndexPath::forRow(row, section)));
    return cell ? cell->nameLabel()->text() : "?";
  }
  // The sections with colleagues, as the doctor sees them.
  std::vector<Group> groups() {
    auto table = list();
    std::vector<Group> out;
    for (int section = 0; section < table->numberOfSections(); ++section) {
      const int rows = table->numberOfRowsInSection(section);
      // A missing height becomes -1, which matches neither 0 nor 22 and so fails whichever check
      // follows.
      const double height = screen->heightForHeaderInSection(*table, section).value_or(-1);
      auto header = screen->viewForHeaderInSection(*table, section);
      // Sections exist for letters nobody is filed under. They must take no height and have no
      // header, and they are left out of the result, so expected lists name only the letters in
      // use.
      if (rows == 0) {
        EXPECT_EQ(height, 0) << "section " << section;
        EXPECT_FALSE(header) << "section " << section;
        continue;
      }
      EXPECT_EQ(height, 22);
      Group group;
      // Without a label in the header the title stays "", and the comparison with the expected
      // letter then fails.
      if (header && !header->subviews().empty())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(header->subviews().front())) group.title = label->text();
      for (int row = 0; row < rows; ++row) group.names.push_back(nameIn(*table, section, row));
      out.push_back(group);
    }
    return out;
  }
  // Returns an empty list both when nothing matches and when no results table is up. A test that
  // cares about the difference has to look for the table itself.
  std::vector<std::string> searched(const std::string& text) {
    EXPECT_TRUE(harness->fillField(0, text)) << harness->lastError();
    base::RunLoop::main().runPending();
    auto results = harness->find<ui::SearchResultsTableView>();
    std::vector<std::string> names;
    if (!results) return names;
    for (int row = 0; row < results->numberOfRowsInSection(0); ++row) names.push_back(nameIn(*results, 0, row));
    return names;
  }
  // The result is null when the tap brought up no card, so callers assert on it before going on.
  std::shared_ptr<ShareAlertView> pick(const std::string& name) {
    EXPECT_TRUE(harness->tap(name)) << harness->lastError();
    base::RunLoop::main().runPending();
    return harness->find<ShareAlertView>();
  }
  // Sends from the card with the note, and runs until the hub has routed `messages`.
  void send(const std::string& note, std::size_t messages) {
    // An empty note leaves the field untouched rather than clearing it. A retry can therefore call
    // send("") and still send the text typed earlier.
    if (!note.empty()) writeNote(note);
    ASSERT_TRUE(harness->tap("发送")) << harness->lastError();
    // The count covers everything in `routed`, so a test that sends in a loop clears it first.
    // Waiting for "at least" does not rule out extra messages: settle() gives them time to arrive,
    // and the tests then check the exact size.
    ASSERT_TRUE(harness->runUntil([&] { return routed.size() >= messages; }));
    settle();
  }
  // Types the note; the card moves up out of the keyboard's way.
  void writeNote(const std::string& note) {
    // Index 0 is also what searched() uses for the search field. With the card up it reaches the
    // note instead, so this must follow pick().
    ASSERT_TRUE(harness->fillField(0, note)) << harness->lastError();
    harness->advance(0.5);
  }
  bool stillShown() const { return navigation->topViewController() == screen; }

  // These four keys are the whole `ext` of a note. A shared link carries them as well, with the
  // additions made by shareExt().
  static base::Value names(const std::string& from, const std::string& fromAvatar, const std::string& to,
                           const std::string& toAvatar) {
    return {{"fromRealName", from}, {"fromAvatar", fromAvatar}, {"toRealName", to}, {"toAvatar", toAvatar}};
  }
  // Takes the names by value and extends its own copy. Title and address are the constants that
  // open() sets, so a screen opened another way needs its expected value spelled out.
  static base::Value shareExt(base::Value four, const std::string& imageUrl, const std::string& postsId) {
    four["newMsgType"] = "share";
    four["msgBody"] = {{"commentTxt", ""}, {"imageUrl", imageUrl}, {"title", kTitle}, {"shareUrl", kUrl},
                       {"posts_id", postsId}};
    return four;
  }
  // Reads the first body only, and gives "" for a message without bodies, so that a comparison
  // fails instead of reading past the end.
  static std::string textOf(const services::im::MessageRecord& message) {
    return message.bodies.empty() ? "" : message.bodies.front().text;
  }
};

TEST_F(ChooseFriendTest, TheColleaguesAreAskedForUnderTheDoctorsImNameSignedWithTheKey) {
  answerColleagues();
  open();
  EXPECT_EQ(screen->title(), "选择联系人");
  const auto requests = server.requestsTo(kRelationRoute);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The signature is the MD5 of timestamp, IM name and key joined without separators, so the
  // hashed timestamp must be the very one sent. The IM name goes out twice, as `bind` and as
  // `username`.
  const net::form::Pairs expected{{"a", "chat"},
                                  {"m", "getRelation"},
                                  {"sign", Md5::getMd5_32Bit_String(std::string("1741915800") + kDoctorIm + kApiKey)},
                                  {"timestamp", "1741915800"},
                                  {"bind", kDoctorIm},
                                  {"username", kDoctorIm}};
  EXPECT_EQ(requests[0].query, expected);
}

TEST_F(ChooseFriendTest, WithoutADoctorsIdNothingIsAsked) {
  answerColleagues();
  // The reply is ready, so an empty list here comes from the request never being made and not from
  // a failed answer.
  signIn({{"pid", ""}});
  open();
  EXPECT_TRUE(server.requestsTo(kRelationRoute).empty());
  EXPECT_TRUE(groups().empty());
}

TEST_F(ChooseFriendTest, ColleaguesGoUnderTheirLetterInReplyOrderWithoutTheAssistantOrAReceiver) {
  std::string wang;
  for (int i = 0; i < 500; ++i) wang += "王";
  // Dropped are the assistant, the entry with an empty `hxusername`, the one without that key and
  // the bare string. An empty name is no reason to drop an entry: did_17 stays and goes under "#",
  // as the emoji name does. 周敏 stays ahead of 张伟, and "Anna Lee" ahead of "anna", because the
  // reply had them so.
  answer(base::Value::array({entry("1", "doctor_assistant", "消息小助手"), entry("10", "did_10", "周敏"),
                             entry("11", "did_11", "张伟"), entry("12", "did_12", "李医生"),
                             entry("13", "did_13", "Anna Lee"), entry("14", "did_14", "😀😀"),
                             entry("15", "", "无账号"), {{"id", "16"}, {"realname", "没有名字的账号"}},
                             "不是一个对象", entry("17", "did_17", ""), entry("18", "did_18", wang),
                             entry("19", "did_19", "anna")}));
  open();
  const std::vector<Group> expected{{"A", {"Anna Lee", "anna"}},
                                    {"L", {"李医生"}},
                                    {"W", {wang}},
                                    {"Z", {"周敏", "张伟"}},
                                    {"#", {"😀😀", ""}}};
  EXPECT_EQ(groups(), expected);
  // The search symbol leads, followed only by letters that have someone under them.
  EXPECT_EQ(list()->sectionIndexTitles(), (std::vector<std::string>{"{search}", "A", "L", "W", "Z", "#"}));
}

TEST_F(ChooseFriendTest, OnlyTheAssistantLeavesNoHeaderAndAnIndexOfTheSearchSymbol) {
  answer(base::Value::array({entry("1", "doctor_assistant", "消息小助手")}));
  open();
  EXPECT_TRUE(groups().empty());
  EXPECT_EQ(list()->sectionIndexTitles(), (std::vector<std::string>{"{search}"}));
}

TEST_F(ChooseFriendTest, ARefusedFailedOrOddReplyShowsWhatItCanAndSaysNothing) {
  // The last case holds a perfectly good colleague but no `code`, which shows that a list counts
  // only when the reply declares success.
  const struct {
    const char* what;
    testing_support::FakeReply reply;
  } cases[] = {
      {"data no list", testing_support::FakeReply::json({{"code", 0}, {"data", {{"id", "7"}}}})},
      {"refused", testing_support::FakeReply::json({{"code", 1}, {"msg", "签名错误"}})},
      {"server error", testing_support::FakeReply::text("oops", "text/html", 500)},
      {"no code", testing_support::FakeReply::json({{"data", base::Value::array({entry("7", kColleagueIm, "赵医生")})}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Registering the same route again is relied on to replace the reply of the previous case.
    server.on(kRelationRoute, c.reply);
    open();
    EXPECT_TRUE(groups().empty());
    EXPECT_TRUE(harness->alerts().empty());
    EXPECT_TRUE(harness->briefMessages().empty());
  }
}

TEST_F(ChooseFriendTest, TouchingALetterScrollsToItsGroup) {
  base::Value entries = base::Value::array();
  // 陈 files under C and 吴 under W. Twelve rows each put a good stretch of list between the two
  // headers, so the scroll positions differ clearly.
  for (int i = 0; i < 12; ++i) entries.push_back(entry(std::to_string(20 + i), "did_c" + std::to_string(i), "陈" + std::to_string(i)));
  for (int i = 0; i < 12; ++i) entries.push_back(entry(std::to_string(40 + i), "did_w" + std::to_string(i), "吴" + std::to_string(i)));
  answer(entries);
  open();
  auto table = list();
  ASSERT_EQ(table->sectionIndexTitles(), (std::vector<std::string>{"{search}", "C", "W"}));
  // The argument is a position in the index, not a section. The index is {search}, C, W, so
  // position 2 means W, which is section 22, and position 1 means C, which is section 2.
  ASSERT_TRUE(table->selectSectionIndexTitle(2));
  const int w = 'W' - 'A';
  EXPECT_EQ(table->contentOffset().y, table->rectForSection(w).minY());
  ASSERT_TRUE(table->selectSectionIndexTitle(1));
  EXPECT_EQ(table->contentOffset().y, table->rectForSection('C' - 'A').minY());
}

TEST_F(ChooseFriendTest, TheSearchIsALiteralCaseSensitivePartOfTheName) {
  answerColleagues();
  open();
  // "li" finds nothing although 李医生 is filed under L: the search does not look at how a name is
  // pronounced. "anna" misses "Anna Lee" by case alone. Several hits keep the order of the list.
  const struct {
    const char* text;
    std::vector<std::string> found;
  } cases[] = {
      {"李", {"李医生"}}, {"医生", {"赵医生", "李医生"}}, {"li", {}}, {"anna", {}}, {"Anna", {"Anna Lee"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(searched(c.text), c.found);
  }
}

TEST_F(ChooseFriendTest, APaddedSearchFindsWhatItsWordFindsAndABlankOneLeavesTheList) {
  answerColleagues();
  open();
  for (const std::string& padded : testing_support::paddedTexts("医生"))
    EXPECT_EQ(searched(padded), (std::vector<std::string>{"赵医生", "李医生"})) << padded;
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B"})) {
    // The returned names are ignored, since an empty list would look the same with a results table
    // showing no rows. The next check looks for the table itself.
    searched(blank);
    EXPECT_FALSE(harness->find<ui::SearchResultsTableView>()) << "what an empty search shows, the list: " << blank;
    EXPECT_TRUE(harness->shows("李医生")) << blank;
  }
}

TEST_F(ChooseFriendTest, PickingAColleagueShowsTheCardWithThePagesTitle) {
  answerColleagues();
  open();
  auto card = pick("赵医生");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->superview(), navigation->view()) << "over the navigation bar too";
  EXPECT_EQ(card->frame(), ui::Screen::main().bounds());
  EXPECT_EQ(card->titleLabel()->text(), kTitle);
  // open() was called without an image address, so the card falls back to its default icon.
  EXPECT_EQ(card->imageView()->image()->name(), "default_share_icon");
  EXPECT_EQ(card->contentView()->cornerRadius(), 5);
  EXPECT_EQ(card->inputTextView()->placeholder(), "捎句话吧......");
  EXPECT_TRUE(harness->shows("取消"));
  EXPECT_TRUE(harness->shows("发送"));

  // Cancelling the card closes the whole screen as well, not just the card, and nothing may have
  // been routed.
  ASSERT_TRUE(harness->tap("取消"));
  settle();
  EXPECT_EQ(harness->briefMessages(), (std::vector<std::string>{"取消分享"}));
  EXPECT_FALSE(stillShown());
  EXPECT_TRUE(routed.empty());
}

TEST_F(ChooseFriendTest, ALongNoteIsCutAt150UnitsNeverInsideAnEmoji) {
  answerColleagues();
  open();
  ASSERT_TRUE(pick("赵医生"));
  // 字 is one UTF-16 unit but three bytes in UTF-8. The limit counts units while substr counts
  // bytes, so 150 kept characters are 450 bytes.
  std::string two;
  for (int i = 0; i < 200; ++i) two += "字";
  // The emoji takes two units. After 149 characters it would fill units 150 and 151, so it is
  // dropped whole with all that follows, and 149 characters or 447 bytes remain.
  std::string emojiAcross;
  for (int i = 0; i < 149; ++i) emojiAcross += "字";
  emojiAcross += "😀后面";
  std::string huge;
  for (int i = 0; i < 10000; ++i) huge += "a";
  const struct {
    const char* what;
    std::string pasted;
    std::string kept;
  } cases[] = {
      {"200 characters", two, two.substr(0, 150 * 3)},
      {"an emoji across the boundary", emojiAcross, emojiAcross.substr(0, 149 * 3)},
      {"10,000 characters", huge, std::string(150, 'a')},
      {"150 exactly", std::string(150, 'b'), std::string(150, 'b')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(harness->fillField(0, c.pasted)) << harness->lastError();
    EXPECT_EQ(harness->find<ShareAlertView>()->inputTextView()->text(), c.kept);
  }
}

TEST_F(ChooseFriendTest, SendingWithoutNoteSendsTheLinkAloneAndLeaves) {
  answerColleagues();
  open("http://127.0.0.1:9/p.png", "77");
  ASSERT_TRUE(pick("赵医生"));
  send("", 1);
  ASSERT_EQ(routed.size(), 1u);
  EXPECT_EQ(routed[0].to, kColleagueIm);
  EXPECT_FALSE(routed[0].isGroup);
  EXPECT_EQ(textOf(routed[0]), "分享了一个链接");
  // The share id travels as `posts_id`. `toAvatar` is empty because this colleague's entry came
  // without a photo.
  EXPECT_EQ(routed[0].ext, shareExt(names("王示例", "", "赵医生", ""), "http://127.0.0.1:9/p.png", "77"));
  EXPECT_EQ(harness->briefMessages(), (std::vector<std::string>{"分享成功"}));
  EXPECT_FALSE(stillShown());
}

// A note that shows nothing would reach the colleague as an empty bubble.
TEST_F(ChooseFriendTest, ABlankNoteSendsTheLinkAlone) {
  answerColleagues();
  for (const std::string& blank : testing_support::blankTexts({"   ", "\u3000\u200B", "\t\n"})) {
    SCOPED_TRACE(blank);
    // send() counts all routed messages, so leftovers from the previous blank would satisfy its
    // wait at once.
    routed.clear();
    open();
    ASSERT_TRUE(pick("李医生"));
    send(blank, 1);
    ASSERT_TRUE(harness->runUntil([&] { return !stillShown(); }));
    settle();
    // Exactly one message after settling shows that the blank text did not follow as a second one.
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(textOf(routed[0]), "分享了一个链接");
  }
}

TEST_F(ChooseFriendTest, ANoteFollowsTheLinkAndTheScreenLeavesOnceItIsSent) {
  answerColleagues();
  open();
  ASSERT_TRUE(pick("李医生"));
  send("这篇文章值得一看", 2);
  ASSERT_EQ(routed.size(), 2u);
  EXPECT_EQ(textOf(routed[0]), "分享了一个链接");
  EXPECT_EQ(routed[0].to, "did_8");
  EXPECT_EQ(textOf(routed[1]), "这篇文章值得一看");
  EXPECT_EQ(routed[1].to, "did_8");
  // The note carries only the names and avatars. `newMsgType` and `msgBody` belong to the link,
  // and an equality check on the whole value fails if they slip in here.
  EXPECT_EQ(routed[1].ext, names("王示例", "", "李医生", "http://127.0.0.1:9/8.png"));
  EXPECT_EQ(harness->briefMessages(), (std::vector<std::string>{"分享成功"}));
  EXPECT_FALSE(stillShown());
}

// A share the phone's storage cannot keep is not sent: the card and its note stay for the doctor
// to send again, and he reads why in words that name the storage.
TEST_F(ChooseFriendTest, AShareTheStorageCannotKeepStaysOnItsCardAndSaysWhy) {
  answerColleagues();
  open();
  auto card = pick("李医生");
  ASSERT_TRUE(card);
  writeNote("这篇文章值得一看");
  {
    // Writes to im.sqlite fail with EROFS while this object lives. It goes at the end of the
    // block, so the second send below can write again.
    base::files::FailingFileCalls readOnly({{EROFS, base::files::FileCall::Write, "im.sqlite"}});
    ASSERT_TRUE(harness->tap("发送")) << harness->lastError();
    // Nothing will be routed, so send() would wait in vain here. The brief message marks the end
    // of the attempt instead.
    ASSERT_TRUE(harness->runUntil([&] { return !harness->briefMessages().empty(); }));
    settle();
  }
  EXPECT_EQ(harness->briefMessages(), (std::vector<std::string>{"手机存储无法写入,聊天记录无法保存"}));
  EXPECT_TRUE(routed.empty()) << "nothing was sent";
  EXPECT_TRUE(stillShown());
  ASSERT_EQ(harness->find<ShareAlertView>(), card) << "the card stays";
  EXPECT_EQ(card->inputTextView()->text(), "这篇文章值得一看") << "with its note";

  // The empty argument leaves the kept note in place, and two messages are expected: the link and
  // that note.
  send("", 2);
  EXPECT_EQ(textOf(routed[0]), "分享了一个链接");
  EXPECT_EQ(textOf(routed[1]), "这篇文章值得一看");
  EXPECT_FALSE(stillShown());
}

TEST_F(ChooseFriendTest, UnknownNamesAndPicturesAreWrittenOutAllTheSame) {
  // Without a name, the sender and the receiver are each written as 用户 plus a number, for the
  // colleague the id of the entry: "7" gives 用户7.
  const struct {
    const char* what;
    base::Value doctor;
    base::Value entry;
    base::Value four;
  } cases[] = {
      {"no names", {{"realname", ""}}, entry("7", kColleagueIm, ""), names("用户10086", "", "用户7", "")},
      {"avatars", {{"photo", "http://127.0.0.1:9/me.png"}}, entry("7", kColleagueIm, "赵医生", "http://127.0.0.1:9/7.png"),
       names("王示例", "http://127.0.0.1:9/me.png", "赵医生", "http://127.0.0.1:9/7.png")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    routed.clear();
    signIn(c.doctor);
    answer(base::Value::array({c.entry}));
    open();
    // The one row, named or not.
    const auto rows = list()->visibleCells();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(harness->tap(rows.front())) << harness->lastError();
    base::RunLoop::main().runPending();
    ASSERT_TRUE(harness->find<ShareAlertView>());
    send("", 1);
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0].ext, shareExt(c.four, "", ""));
    // Puts the name back after the case that blanked it. The next case sets only a photo and still
    // expects 王示例 as the sender.
    signIn({{"realname", "王示例"}, {"photo", ""}});
  }
}

TEST_F(ChooseFriendTest, AnOpenerWithoutTitleOrAddressStillSendsEveryKey) {
  answerColleagues();
  // Built by hand because open() always sets a title and an address, and here the setters must not
  // be called at all.
  screen = AllocDeallocViewController::create<ChooseFriendViewController>();
  navigation = ZVNavigationController::create(ui::ViewController::create());
  harness->host(navigation);
  navigation->pushViewController(screen, false);
  settle();
  auto card = pick("赵医生");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->titleLabel()->text(), "");
  send("", 1);
  // The whole value is compared, so a key left out would fail just as a wrong value would. Unset
  // fields must arrive as "".
  base::Value expected = names("王示例", "", "赵医生", "");
  expected["newMsgType"] = "share";
  expected["msgBody"] = {{"commentTxt", ""}, {"imageUrl", ""}, {"title", ""}, {"shareUrl", ""}, {"posts_id", ""}};
  ASSERT_EQ(routed.size(), 1u);
  EXPECT_EQ(routed[0].ext, expected);
}

TEST_F(ChooseFriendTest, AFailedLinkSaysSoSendsNoNoteAndKeepsTheCardWithItsNote) {
  answer(base::Value::array({entry("404", "did_404", "钱医生"), entry("7", kColleagueIm, "赵医生")}));
  open();
  ASSERT_TRUE(pick("钱医生"));
  writeNote("这篇文章值得一看");
  // The second round shows that a failed attempt leaves the button working and the note unsent but
  // still in its field.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(harness->tap("发送")) << harness->lastError();
    // Brief messages pile up across attempts, so the wait is for one more than before: one in the
    // first round, two in the second.
    ASSERT_TRUE(harness->runUntil([&] { return harness->briefMessages().size() >= static_cast<std::size_t>(attempt); }));
    settle();
    EXPECT_EQ(harness->briefMessages().back(), "分享失败");
    EXPECT_TRUE(routed.empty());
    EXPECT_TRUE(stillShown());
    // The card stands with the note, to send again.
    auto card = harness->find<ShareAlertView>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->superview());
    EXPECT_EQ(card->inputTextView()->text(), "这篇文章值得一看");
  }
  // Given up: the card goes with the screen.
  ASSERT_TRUE(harness->tap("取消")) << harness->lastError();
  settle();
  EXPECT_FALSE(stillShown());
  EXPECT_TRUE(routed.empty());
}

TEST_F(ChooseFriendTest, WhileAShareIsUnderWayTheCardStandsAndASecondSendDoesNothing) {
  answerColleagues();
  open();
  ASSERT_TRUE(pick("赵医生"));
  writeNote("这篇文章值得一看");
  ASSERT_TRUE(harness->tap("发送")) << harness->lastError();
  // Before the link's send has come back.
  auto card = harness->find<ShareAlertView>();
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->superview());
  // The card is still settling under the finger as the keyboard goes: its button is pressed as is.
  auto send = std::dynamic_pointer_cast<ui::Button>(harness->find("发送"));
  ASSERT_TRUE(send);
  card->onclickSendBtn(*send);
  ASSERT_TRUE(harness->runUntil([&] { return routed.size() >= 2; }));
  settle();
  // The count is checked after settling, when a share started by the second press would have added
  // messages beyond the link and the note.
  ASSERT_EQ(routed.size(), 2u) << "one link and one note";
  for (const auto& message : routed) EXPECT_EQ(message.to, kColleagueIm);
  EXPECT_FALSE(card->superview());
  EXPECT_FALSE(stillShown());
}

TEST_F(ChooseFriendTest, TheCardRisesAboveTheKeyboard) {
  // The offsets come to 56 for a height of 480 and 64.5 for 667. The 240 and 333.5 in them are
  // half of each height.
  const struct {
    double height;
    double offset;
  } cases[] = {
      {480, 216 - 240 + 80},
      {667, 333.5 - 216 - 53},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    // The size is set before open(), so the screen and the card are laid out for it from the
    // start.
    ui::Screen::main().setSize({320, c.height});
    answerColleagues();
    open();
    auto card = pick("赵医生");
    ASSERT_TRUE(card);
    ui::Keyboard::show();
    harness->advance(0.5);
    EXPECT_EQ(card->centerLayoutY()->constant(), c.offset);
    card->layoutIfNeeded();
    // Converting to nullptr gives window coordinates, which can be compared with the keyboard's
    // frame. The layout pass before it is needed so that the new constant has reached the frames.
    const ui::Rect shown = card->contentView()->convertRectTo(card->contentView()->bounds(), nullptr);
    EXPECT_LE(shown.maxY(), ui::Keyboard::shownFrame().minY()) << "the whole card stays above the keyboard";
    EXPECT_GE(shown.minY(), 20);
    ui::Keyboard::hide();
    harness->advance(0.5);
    // Once the keyboard is gone the card must be back in the centre, with no offset left over.
    EXPECT_EQ(card->centerLayoutY()->constant(), 0);
    ui::Keyboard::reset();
  }
}

}  // namespace
}  // namespace messaging_test
