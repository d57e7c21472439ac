/*
 * Checks the path from the phone's contacts to the listed rows: the book is flattened into name
 * and number entries, posted to the status route, and the answer's rows turn into states that pick
 * a label or a button. The first tests call the static conversions directly. The rest use a
 * fixture that writes the contacts file, scripts the server's replies and opens the screen, then
 * reads back requests, rows and alerts. Contacts, access status and replies have to be in place
 * before the screen opens, because with access granted opening it sends the status request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContactsScreenFixture.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/FriendAddressBookStateTableViewCell.h"
#include "Contacts/FriendAddressBookStateViewController.h"
#include "Contacts/InputAuthViewController.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "media/AddressBook.h"
#include "services/Analytics.h"
#include "support/BlankTexts.h"
#include "ui/Button.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TextField.h"

namespace {

using base::Value;
using testing_support::FakeReply;

// Each route string is used twice: to script the reply, and to count or fetch the requests that
// reached it.
constexpr const char* kStatusRoute = "index.interface.php?a=chat&m=contactStatus";
constexpr const char* kInviteRoute = "index.interface.php?a=chat&m=invitefriend";
using Screen = FriendAddressBookStateViewController;

// Joins name and number with a space, so a mismatch prints readable text: 李明 with 13900010001
// becomes "李明 13900010001".
std::vector<std::string> names(const std::vector<FriendAddressBookModel>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.name + " " + row.phoneNo);
  return out;
}

media::Person person(std::string first, std::string last, std::vector<std::string> numbers) {
  media::Person one{std::move(first), std::move(last), {}};
  for (auto& number : numbers) one.phones.push_back({"mobile", std::move(number)});
  return one;
}

// Plus signs, hyphens and non-breaking spaces go first, then a leading "86" if the rest is longer
// than 11 characters. "+86-139-8600-1234" becomes "8613986001234", 13 characters, and then
// "13986001234". With ordinary spaces "+86 138 1234 5678" still loses its "86", but the space
// after it stays in front.
TEST(FriendAddressBookNumbers, NumbersAreWrittenAsTheServerWantsThem) {
  struct Case {
    std::string number, sent;
  };
  const Case cases[] = {
      {"+86\u00a0138\u00a01234\u00a05678", "13812345678"},
      {"8613886123456", "13886123456"},  // only the leading country code goes, not the "86" inside
      {"13886123456", "13886123456"},    // exactly 11: kept whole
      {"+86 138 1234 5678", " 138 1234 5678"},  // ordinary spaces stay
      {"138-1234-5678", "13812345678"},
      {"+86-139-8600-1234", "13986001234"},
      {"0086-139-8600-1234", "00861398600" "1234"},  // no leading "86": kept as read
      {"abcdefghijklmnop", "abcdefghijklmnop"},      // letters only: sent as read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Screen::normalizedNumber(c.number), c.sent);
  }
}

// The text sent puts a tab between name and number and a line break after each entry, so either
// one inside a value would split the entry. Each such character becomes one space, which is why
// "\r\n" leaves two spaces in "Ann  B".
TEST(FriendAddressBookNumbers, TabsAndLineBreaksStayInsideTheirEntry) {
  const auto entries = Screen::entries({
      person("Lei\tLi", "", {"138\t0000\n0001"}),
      person("王\n伟", "", {"13800000002"}),
      person("Ann\r\nB", "", {"13800000003"}),
  });
  EXPECT_EQ(Screen::contactsText(entries),
            "Lei Li\t138 0000 0001\n王 伟\t13800000002\nAnn  B\t13800000003\n");
}

// One entry is made per number, not per person: 100 for the first contact and one for each of the
// other two give 102. Nothing is cut or dropped for its length or for lacking digits; "call-me"
// just loses its hyphen.
TEST(FriendAddressBookNumbers, LargeAndOddBooksAreSentAsRead) {
  std::vector<std::string> hundred;
  // Starting at 1000 keeps the suffix at four digits, so each number has 11 and is not shortened.
  // The last one, at index 99, is "1380000" followed by "1099".
  for (int i = 0; i < 100; ++i) hundred.push_back("1380000" + std::to_string(1000 + i));
  const std::string longName(1000, 'x');
  const auto entries = Screen::entries({person("Many", "", hundred), person(longName, "", {"13800000001"}),
                                        person("Letters", "", {"call-me"})});
  // Has to be fatal, since the checks below index up to 101.
  ASSERT_EQ(entries.size(), 102u);
  EXPECT_EQ(entries[99].phoneNo, "13800001099");
  EXPECT_EQ(entries[100].name, longName);
  EXPECT_EQ(entries[101].phoneNo, "callme");
}

// A qovnid that reads as a nonzero number marks a user, and isfriend then chooses between Friend
// and Doctor. Otherwise hassend chooses between Invited and NotInvited, and isfriend is not
// consulted, as the "0" case with isfriend 1 shows. A missing phone drops a row only when there is
// no user behind it.
TEST(FriendAddressBookStates, TheServersRowsBecomeStates) {
  struct Case {
    std::string name;
    Value row;
    int state;  // -1: left out
    // The id as text, whatever its JSON type: 20001 becomes "20001", null becomes empty, and "abc"
    // is kept although it does not count as a user.
    std::string pid;
  };
  using M = FriendAddressBookModel;
  const Case cases[] = {
      {"a friend", {{"name", "A"}, {"phone", "1"}, {"qovnid", 20001}, {"isfriend", 1}}, M::Friend, "20001"},
      {"a colleague", {{"name", "A"}, {"phone", "1"}, {"qovnid", "20002"}, {"isfriend", 0}}, M::Doctor, "20002"},
      {"invited", {{"name", "A"}, {"phone", "1"}, {"qovnid", 0}, {"hassend", 1}}, M::Invited, "0"},
      {"to invite", {{"name", "A"}, {"phone", "1"}, {"qovnid", 0}, {"hassend", 0}}, M::NotInvited, "0"},
      {"qovnid null", {{"name", "A"}, {"phone", "1"}, {"qovnid", nullptr}, {"hassend", 1}}, M::Invited, ""},
      {"qovnid text", {{"name", "A"}, {"phone", "1"}, {"qovnid", "abc"}}, M::NotInvited, "abc"},
      {"qovnid \"0\"", {{"name", "A"}, {"phone", "1"}, {"qovnid", "0"}, {"isfriend", 1}}, M::NotInvited, "0"},
      {"a doctor without a number", {{"name", "A"}, {"qovnid", 20003}}, M::Doctor, "20003"},
      {"nobody and no number", {{"name", "A"}, {"qovnid", 0}, {"hassend", 0}}, -1, ""},
      {"no object", Value("text"), -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = ContactsApi::addressBookStatesOf({{"code", 0}, {"data", Value::array({c.row})}});
    if (c.state < 0) {
      EXPECT_TRUE(rows.empty());
      // A dropped row leaves the list empty, so there is no rows[0] to look at.
      continue;
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].state, c.state);
    EXPECT_EQ(rows[0].pid, c.pid);
  }
  // A "data" that is not a list gives no rows, even when the code is 0.
  for (const Value& data : {Value(nullptr), Value("rows"), Value::object(), Value(3)})
    EXPECT_TRUE(ContactsApi::addressBookStatesOf({{"code", 0}, {"data", data}}).empty()) << data.dump();
}

// Type 1 is the invite list, where state 1 alone gets a button and the other states read as
// already invited. Type 0 is the add list, where states 0 and 1 get a button each, with different
// titles.
TEST(FriendAddressBookStates, EachModeAndStateShowsItsButtonOrLabel) {
  struct Case {
    int type, state;
    std::string text;
    bool button;
  };
  const Case cases[] = {
      {1, 1, "邀请", true},  {1, 0, "已邀请", false}, {1, 2, "已邀请", false}, {1, 3, "已邀请", false},
      {0, 0, "添加", true},  {0, 1, "邀请", true},    {0, 2, "已添加", false}, {0, 3, "已邀请", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.state));
    const auto shown = FriendAddressBookStateTableViewCell::shownFor(c.type, c.state);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.button, c.button);
  }
}

// Holds the screen under test and the helpers that set up its contacts and read its rows. The
// usual order is authorise, script the status reply, then open.
class FriendAddressBookTest : public contacts_test::ContactsScreenTest {
 protected:
  // The screen opened last; null until open() has run, so shownRows() may not be called before it.
  std::shared_ptr<Screen> screen;

  void writeContacts(const Value& people) {
    // A failed assertion returns from this helper only; the calling test would carry on with the
    // old file.
    ASSERT_TRUE(base::files::writeAtomically(base::paths::home() / "Library/AddressBook.json", people.dump()));
  }
  static Value contact(const std::string& name, const std::vector<std::string>& numbers) {
    // Starts as an array so that a contact without numbers is written with an empty list rather
    // than null.
    Value phones = Value::array();
    for (const auto& number : numbers) phones.push_back({{"label", "mobile"}, {"number", number}});
    return {{"firstName", name}, {"lastName", ""}, {"phones", phones}};
  }
  // 李明 a friend, 刘洋 a colleague, 王强 to invite, 孙丽 invited.
  static Value fourRows(int wangHassend = 0) {
    // Passing 1 for wangHassend turns 王强 from "to invite" into "invited", which lets a test tell a
    // second answer from the first.
    return {{"code", 0},
            {"data",
             {{{"name", "李明"}, {"phone", "13900010001"}, {"qovnid", 10001}, {"isfriend", 1}},
              {{"name", "刘洋"}, {"phone", "13900010004"}, {"qovnid", 10004}, {"isfriend", 0}},
              {{"name", "王强"}, {"phone", "13500000001"}, {"qovnid", 0}, {"hassend", wangHassend}},
              {{"name", "孙丽"}, {"phone", "13600000001"}, {"qovnid", 0}, {"hassend", 1}}}}};
  }
  // Writes the same four people that fourRows() answers for. The reply is scripted, though, so
  // changing this book changes what is sent and not what is listed.
  void authorise() {
    writeContacts(Value::array({contact("李明", {"13900010001"}), contact("刘洋", {"13900010004"}),
                                contact("王强", {"13500000001"}), contact("孙丽", {"13600000001"})}));
    media::AddressBook::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  }

  void open(int type) {
    screen = AllocDeallocViewController::create<Screen>();
    // The type is set before the push, because the status request sent as the screen comes up
    // carries it as "add" or "invite".
    screen->setType(type);
    push(screen);
  }
  // The four states listed, then `text` typed into the search bar, which shows its cancel button.
  void searchTheFour(const std::string& text) {
    authorise();
    server.on(kStatusRoute, FakeReply::json(fourRows()));
    open(0);
    auto bar = harness->find<ui::SearchBar>();
    ASSERT_TRUE(bar);
    // The tap puts the cursor in the field; the typing below names no target of its own.
    ASSERT_TRUE(harness->tap(bar->searchField())) << harness->lastError();
    EXPECT_TRUE(bar->showsCancelButton());
    ASSERT_TRUE(harness->type(text)) << harness->lastError();
    settle();
  }
  // Each visible row of the screen's table as "name|what it shows".
  std::vector<std::string> shownRows() {
    // Cells are asked for by index path through the table, so the strings come out in row order.
    auto table = firstTable(screen->view());
    std::vector<std::string> out;
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
      auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
      std::string line;
      collect(cell, line);
      out.push_back(line);
    }
    return out;
  }
  // Walks the view tree depth first and joins what it finds with "|". Labels appear as their text
  // and buttons in brackets, so "刘洋|[添加]" is a name beside a button and "李明|已添加" a name beside a
  // plain label.
  static void collect(const std::shared_ptr<ui::View>& view, std::string& line) {
    // A hidden view hides its subviews too, so the whole branch is skipped.
    if (!view || view->isHidden()) return;
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && !label->text().empty())
      line += (line.empty() ? "" : "|") + label->text();
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
      line += (line.empty() ? "" : "|") + std::string("[") + button->currentTitle() + "]";
      // Stops at the button, so that nothing inside it is added after its bracketed title.
      return;
    }
    for (const auto& sub : view->subviews()) collect(sub, line);
  }
  // Gives null both when nothing has the title and when the view found is not a button, so a plain
  // label with the same text does not pass for one.
  std::shared_ptr<ui::Button> button(const std::string& title) {
    return std::dynamic_pointer_cast<ui::Button>(harness->find(title));
  }
};

TEST_F(FriendAddressBookTest, TheContactsGoToTheServerAndItsAnswerIsListed) {
  // One contact with two numbers gives two lines under the same name, and the one without numbers
  // gives none.
  writeContacts(Value::array({
      {{"firstName", "Lei"}, {"lastName", "Li"}, {"phones", {{{"label", "mobile"}, {"number", "138-0000-0001"}},
                                                              {{"label", "home"}, {"number", "13800000002"}}}}},
      contact("NoNumber", {}),
  }));
  media::AddressBook::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  server.on(kStatusRoute, FakeReply::json(fourRows()));
  open(0);
  ASSERT_EQ(server.requestsTo(kStatusRoute).size(), 1u);
  auto request = server.requestsTo(kStatusRoute).back();
  EXPECT_EQ(request.method, "POST");
  std::vector<std::string> keys;
  for (const auto& [name, value] : request.form) keys.push_back(name);
  // Compares the order of the form fields as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"sign", "timestamp", "bind", "did", "contacts", "type"}));
  EXPECT_EQ(request.param("contacts"), "Lei Li\t13800000001\nLei Li\t13800000002\n");
  EXPECT_EQ(request.param("type"), "add");
  EXPECT_EQ(request.param("bind"), "10086");
  EXPECT_EQ(request.param("timestamp"), "1741915800");
  // The signature is the MD5 of timestamp, bind and key joined without separators; the two
  // literals form "174191580010086" before the key is added.
  EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String("1741915800" "10086" + ApiSign::apiKey()));
  // None of these people is in the book written above, which shows that the rows come from the
  // answer and not from the phone.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"李明|已添加", "刘洋|[添加]", "王强|[邀请]", "孙丽|已邀请"}));
  EXPECT_EQ(screen->title(), "通讯录朋友");
}

// In this mode a friend and a colleague read "已邀请" just like someone really invited; the add list
// would tell them apart.
TEST_F(FriendAddressBookTest, InviteModeOffersOnlyThoseNeitherUsersNorInvited) {
  authorise();
  server.on(kStatusRoute, FakeReply::json(fourRows()));
  open(1);
  EXPECT_EQ(server.requestsTo(kStatusRoute).back().param("type"), "invite");
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"李明|已邀请", "刘洋|已邀请", "王强|[邀请]", "孙丽|已邀请"}));
}

TEST_F(FriendAddressBookTest, AccessDecidesWhetherAnythingIsRead) {
  struct Case {
    std::string name;
    media::AuthorizationStatus status;
    bool answer;  // what the user says when asked
    bool listed;
  };
  using S = media::AuthorizationStatus;
  // Where access is already decided, the user's answer is set to the opposite of the outcome, so a
  // screen that asked anyway and followed the answer would fail the case.
  const Case cases[] = {
      {"not determined, granted", S::NotDetermined, true, true},
      {"not determined, refused", S::NotDetermined, false, false},
      {"authorised", S::Authorized, false, true},
      {"denied", S::Denied, true, false},
      {"restricted", S::Restricted, true, false},
  };
  server.on(kStatusRoute, FakeReply::json(fourRows()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    authorise();
    // Has to follow authorise(), which sets the status to Authorized.
    media::AddressBook::shared()->setAuthorizationStatus(c.status);
    media::AddressBook::shared()->setAccessRequestAnswer(c.answer);
    // The server keeps its requests across the cases, so each case counts from here.
    const auto before = server.requestsTo(kStatusRoute).size();
    open(0);
    // Waits up to 5 seconds for a request that is expected, but only 0.3 where none should come,
    // since that wait runs its full length.
    harness->runUntil([&] { return server.requestsTo(kStatusRoute).size() > before; }, c.listed ? 5 : 0.3);
    settle();
    EXPECT_EQ(server.requestsTo(kStatusRoute).size() - before, c.listed ? 1u : 0u);
    EXPECT_EQ(harness->find("请在系统设置中允许访问通讯录") != nullptr, !c.listed);
    EXPECT_EQ(firstTable(screen->view())->isHidden(), !c.listed);
    EXPECT_EQ(screen->state().addressBookStateArr.size(), c.listed ? 4u : 0u);
  }
}

// The no-data view depends on the phone's book, not on the answer: a book with a number and an
// empty answer shows an empty list without it.
TEST_F(FriendAddressBookTest, NoDataViewOnlyWithoutAnyNumber) {
  media::AddressBook::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  server.on(kStatusRoute, FakeReply::json({{"code", 0}, {"data", Value::array()}}));
  writeContacts(Value::array({contact("A", {"13800000001"})}));
  open(0);
  EXPECT_EQ(server.requestsTo(kStatusRoute).size(), 1u);
  EXPECT_FALSE(harness->find("通讯录中没有手机号码")) << "an empty answer is an empty list";
  EXPECT_TRUE(shownRows().empty());

  // A contact without numbers, a file cut off in mid-object and an object in place of the list are
  // treated alike: no entries, hence no request.
  for (const std::string& book : {Value::array({contact("A", {})}).dump(), std::string("[{\"firstName\": \"A\""),
                                  std::string("{\"not\": \"a list\"}")}) {
    SCOPED_TRACE(book);
    // Written directly because writeContacts() takes a parsed value and could not produce the
    // broken text.
    ASSERT_TRUE(base::files::writeAtomically(base::paths::home() / "Library/AddressBook.json", book));
    open(0);
    EXPECT_TRUE(harness->find("通讯录中没有手机号码"));
    // The one request counted is still that of the first open above.
    EXPECT_EQ(server.requestsTo(kStatusRoute).size(), 1u) << "nothing sent";
  }
}

TEST_F(FriendAddressBookTest, ARefusalShowsItsMessageAndKeepsTheRows) {
  authorise();
  server.on(kStatusRoute, FakeReply::json(fourRows()));
  open(1);
  // Replaces the reply for the route from the next request on; the four rows already listed came
  // from the earlier one.
  server.on(kStatusRoute, FakeReply::json({{"code", 1}, {"msg", "请稍后再试"}}));
  screen->getAddressBook();
  settle();
  EXPECT_EQ(alert(), "提示|请稍后再试");
  EXPECT_EQ(screen->state().addressBookStateArr.size(), 4u);
}

TEST_F(FriendAddressBookTest, TheNetworkAlertOnlyWithNoAlertStanding) {
  authorise();
  server.on(kStatusRoute, FakeReply::text("", "text/html", 500));
  open(0);
  EXPECT_EQ(alert(), "提示|网络连接异常");
  // The first alert is left standing on purpose, so the second failure must not add another.
  screen->getAddressBook();
  settle();
  EXPECT_EQ(harness->alerts().size(), 1u);
}

// The result holds row indexes, and the match is a case-sensitive substring of name or number.
// "138" finds row 0 by name, row 1 at the start of its number and row 3 inside "02138000000";
// "Ann" and "ann" find different rows. An empty text keeps all five.
TEST_F(FriendAddressBookTest, TheFilterKeepsNamesThenNumbers) {
  const std::vector<FriendAddressBookModel> rows = {
      {"张138", "13900000000", 1, ""}, {"李明", "13812345678", 1, ""}, {"王强", "13500000000", 1, ""},
      {"Anna", "02138000000", 1, ""},  {"anna", "0", 1, ""}};
  struct Case {
    std::string text;
    std::vector<std::size_t> kept;
  };
  const Case cases[] = {
      {"138", {0, 1, 3}}, {"李", {1}}, {"Ann", {3}}, {"ann", {4}}, {"999", {}}, {"", {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(Screen::filtered(rows, c.text), c.kept) << c.text;
}

TEST_F(FriendAddressBookTest, TheSearchBarFiltersTheListedRows) {
  searchTheFour("1390");
  auto bar = harness->find<ui::SearchBar>();
  // "1390" occurs in 13900010001 and 13900010004, but not in the numbers starting 135 and 136.
  EXPECT_EQ(names(screen->state().filterData),
            (std::vector<std::string>{"李明 13900010001", "刘洋 13900010004"}));
  EXPECT_TRUE(harness->find("添加")) << "the results show the rows' buttons";
  ASSERT_TRUE(bar->tapCancel());
  settle();
  EXPECT_EQ(bar->text(), "");
  EXPECT_FALSE(bar->showsCancelButton());
}

TEST_F(FriendAddressBookTest, APaddedSearchFindsWhatItsWordFindsAndABlankOneKeepsEveryRow) {
  const std::vector<FriendAddressBookModel> rows = {
      {"张138", "13900000000", 1, ""}, {"李明", "13812345678", 1, ""}, {"王强", "13500000000", 1, ""}};
  // Padding is dropped before matching, so the indexes equal those for plain "138".
  for (const std::string& padded : testing_support::paddedTexts("138"))
    EXPECT_EQ(Screen::filtered(rows, padded), (std::vector<std::size_t>{0, 1})) << padded;
  // A text of blanks alone, the full-width and zero-width ones included, counts as no search and
  // not as one without hits.
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B"}))
    EXPECT_EQ(Screen::filtered(rows, blank), (std::vector<std::size_t>{0, 1, 2})) << blank;

  // On the screen, and again when the states come anew while the padded search stands.
  searchTheFour("\u3000" "1390 ");
  const std::vector<std::string> found{"李明 13900010001", "刘洋 13900010004"};
  EXPECT_EQ(names(screen->state().filterData), found);
  // New states replace the rows, so the filter has to be applied again with the padded text still
  // in the bar.
  screen->getAddressBook();
  settle();
  EXPECT_EQ(names(screen->state().filterData), found);
}

TEST_F(FriendAddressBookTest, AddOpensTheFriendRequestForTheRowsDoctor) {
  authorise();
  server.on(kStatusRoute, FakeReply::json(fourRows()));
  open(0);
  ASSERT_TRUE(harness->tap("添加")) << harness->lastError();
  settle();
  auto request = std::dynamic_pointer_cast<InputAuthViewController>(top());
  ASSERT_TRUE(request);
  // 10004 is the qovnid of 刘洋, the one row in the add list with this button.
  EXPECT_EQ(request->toPid(), "10004");
  EXPECT_FALSE(request->isSelfPerson());
  const auto events = services::Analytics::shared()->events();
  EXPECT_EQ(events.back(), "telenumberadd");
  EXPECT_TRUE(server.requestsTo(kInviteRoute).empty());
}

TEST_F(FriendAddressBookTest, InviteSendsTheNumberThenRebuildsTheList) {
  authorise();
  server.on(kStatusRoute, FakeReply::json(fourRows()));
  server.on(kInviteRoute, FakeReply::json({{"code", 0}, {"msg", ""}}));
  open(1);
  // The phone's contacts are read afresh: a number added meanwhile goes with the next request.
  writeContacts(Value::array({contact("李明", {"13900010001"}), contact("刘洋", {"13900010004"}),
                              contact("王强", {"13500000001"}), contact("孙丽", {"13600000001"}),
                              contact("新人", {"13700000009"})}));
  // Both the book and the next status reply are changed before the tap, because a successful
  // invitation asks for the states again by itself.
  server.on(kStatusRoute, FakeReply::json(fourRows(1)));
  ASSERT_TRUE(harness->tap("邀请")) << harness->lastError();
  settle();
  ASSERT_EQ(server.requestsTo(kInviteRoute).size(), 1u);
  const auto invite = server.requestsTo(kInviteRoute).back();
  EXPECT_EQ(invite.method, "GET");
  std::vector<std::string> keys;
  for (const auto& [name, value] : invite.query)
    if (name != "a" && name != "m") keys.push_back(name);
  EXPECT_EQ(keys, (std::vector<std::string>{"sign", "timestamp", "bind", "did", "mobile"}));
  EXPECT_EQ(invite.param("mobile"), "13500000001");
  EXPECT_EQ(invite.param("did"), "10086");
  // Here bind is the account followed by the invited number, "10086" and "13500000001", and the
  // signature below covers this joined value.
  EXPECT_EQ(invite.param("bind"), "1008613500000001");
  EXPECT_EQ(invite.param("timestamp"), "1741915800");
  EXPECT_EQ(invite.param("sign"),
            Md5::getMd5_32Bit_String("1741915800" "10086" "13500000001" + ApiSign::apiKey()));
  EXPECT_EQ(alert(), "提示|已向您的朋友发送邀请");
  // One request from opening the screen and one from the rebuild after the invitation.
  ASSERT_EQ(server.requestsTo(kStatusRoute).size(), 2u);
  EXPECT_NE(server.requestsTo(kStatusRoute).back().param("contacts").find("新人\t13700000009\n"), std::string::npos);
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"李明|已邀请", "刘洋|已邀请", "王强|已邀请", "孙丽|已邀请"}));
}

TEST_F(FriendAddressBookTest, ARefusedOrFailedInvitationLeavesTheListAndTheButton) {
  authorise();
  server.on(kStatusRoute, FakeReply::json(fourRows()));
  open(1);
  server.on(kInviteRoute, FakeReply::json({{"code", 2}, {"msg", "今日邀请已达上限"}}));
  ASSERT_TRUE(harness->tap("邀请"));
  settle();
  EXPECT_EQ(alert(), "提示|今日邀请已达上限");
  EXPECT_EQ(server.requestsTo(kStatusRoute).size(), 1u) << "no rebuild";
  // The alert has to be closed before the next failure, because the network alert is shown only
  // when no other one stands.
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  ASSERT_TRUE(button("邀请")) << "the button is enabled again";

  server.on(kInviteRoute, FakeReply::text("", "text/html", 500));
  ASSERT_TRUE(harness->tap("邀请"));
  settle();
  EXPECT_EQ(alert(), "提示|网络连接异常");
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  EXPECT_TRUE(button("邀请"));
  EXPECT_EQ(server.requestsTo(kStatusRoute).size(), 1u);
}

TEST_F(FriendAddressBookTest, ADoubleTapSendsOneInvitation) {
  authorise();
  server.on(kStatusRoute, FakeReply::json(fourRows()));
  open(1);
  auto reply = FakeReply::json({{"code", 0}, {"msg", ""}});
  // Keeps the invitation unanswered during the second tap and the checks that follow it.
  reply.delay = 0.3;
  server.on(kInviteRoute, reply);
  auto invite = button("邀请");
  ASSERT_TRUE(invite);
  harness->doubleTap(invite);
  EXPECT_FALSE(invite->isEnabled()) << "disabled until the answer";
  // Fires the action directly instead of through a tap, so the single request does not rest on the
  // tap being turned away.
  invite->sendActionsForControlEvents(ui::Control::TouchUpInside);
  settle();
  EXPECT_EQ(server.requestsTo(kInviteRoute).size(), 1u);
  EXPECT_EQ(alert(), "提示|已向您的朋友发送邀请");
}

TEST_F(FriendAddressBookTest, AnOlderStatusAnswerArrivingLateIsIgnored) {
  authorise();
  server.on(kStatusRoute, FakeReply::json(fourRows()));
  open(1);
  // If this answer were applied, the list would shrink to the single row 旧.
  auto late = FakeReply::json({{"code", 0}, {"data", {{{"name", "旧"}, {"phone", "1"}, {"qovnid", 0}}}}});
  late.delay = 0.5;
  server.on(kStatusRoute, late);
  screen->getAddressBook();
  // The late reply must have been taken by the second request before the route gets its new one;
  // otherwise that request could receive the fresh rows.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kStatusRoute).size() == 2; }));
  server.on(kStatusRoute, FakeReply::json(fourRows(1)));
  screen->getAddressBook();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kStatusRoute).size() == 3; }));
  // Both answers are in once the late one has had its time.
  harness->runUntil([] { return false; }, 1.0);
  settle();
  // 王强 reads as invited only in the third answer, so this rules out both the first list and the
  // late one.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"李明|已邀请", "刘洋|已邀请", "王强|已邀请", "孙丽|已邀请"}));
}

}  // namespace
