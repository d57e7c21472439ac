#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Account/DoctorInfo.h"
#include "Contacts/FriendAddressBookStateViewController.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "media/AddressBook.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

using base::Value;
using testing_support::FakeReply;

constexpr const char* kRoute = "index.interface.php?a=chat&m=contactStatus";

TEST(FriendAddressBookNumbers, NumbersAreWrittenAsTheServerWantsThem) {
  struct Case {
    std::string number, sent;
  };
  const Case cases[] = {
      {"+86\u00a0138\u00a01234\u00a05678", "13812345678"},
      {"8613886123456", "138123456"},  // longer than 11: every "86" goes
      {"13886123456", "13886123456"},  // exactly 11: kept whole
      {"+86 138 1234 5678", " 138 1234 5678"},
      {"138-1234-5678", "13812345678"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(FriendAddressBookStateViewController::normalizedNumber(c.number), c.sent);
  }
}

class FriendAddressBookTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  std::optional<testing_support::AppHarness> harness{std::in_place};

  FriendAddressBookTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    DoctorInfo doctor;
    doctor.pid = "10086";
    doctor.saveUserInfo(doctor);
  }
  ~FriendAddressBookTest() override {
    net::HttpClient::shared().cancelAll();
    harness.reset();
  }

  void writeContacts(const Value& people) {
    ASSERT_TRUE(base::files::writeAtomically(base::paths::home() / "Library/AddressBook.json", people.dump()));
  }

  std::shared_ptr<FriendAddressBookStateViewController> open(int type) {
    auto screen = AllocDeallocViewController::create<FriendAddressBookStateViewController>();
    screen->setType(type);
    harness->host(ZVNavigationController::create(screen));
    return screen;
  }

  std::shared_ptr<ui::TableView> table() const { return harness->find<ui::TableView>(); }
  // The screen's table, shown or hidden.
  static std::shared_ptr<ui::TableView> tableOf(FriendAddressBookStateViewController& screen) {
    for (const auto& view : screen.view()->subviews())
      if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) return table;
    return nullptr;
  }
  std::string detail(FriendAddressBookStateViewController& screen, int row) {
    auto cell = tableOf(screen)->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    return cell ? cell->textLabel()->text() + "|" + cell->detailTextLabel()->text() : "<no row>";
  }
};

TEST_F(FriendAddressBookTest, TheContactsGoToTheServerAndItsAnswerIsListed) {
  writeContacts(Value::array({
      {{"firstName", "Lei"}, {"lastName", "Li"}, {"phones", {{{"label", "mobile"}, {"number", "138-0000-0001"}},
                                                              {{"label", "home"}, {"number", "13800000002"}}}}},
      {{"firstName", "NoNumber"}, {"lastName", ""}, {"phones", Value::array()}},
  }));
  media::AddressBook::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  server.on(kRoute, FakeReply::json({{"code", 0},
                                     {"data",
                                      {{{"name", "Lei Li"}, {"phone", "13800000001"}, {"qovnid", 20001}, {"isfriend", 0}},
                                       {{"name", "Lei Li"}, {"phone", "13800000002"}, {"qovnid", 20002}, {"isfriend", 1}},
                                       {{"name", "王"}, {"phone", "13800000003"}, {"qovnid", 0}, {"hassend", 0}},
                                       {{"name", "张"}, {"phone", "13800000004"}, {"qovnid", "0"}, {"hassend", 1}}}}}));
  auto screen = open(0);
  ASSERT_TRUE(harness->runUntil([&] { return screen->state().addressBookStateArr.size() == 4; }));
  auto request = server.requestsTo(kRoute).back();
  EXPECT_EQ(request.method, "POST");
  std::vector<std::string> names;
  for (const auto& [name, value] : request.form) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"sign", "timestamp", "bind", "did", "contacts", "type"}));
  EXPECT_EQ(request.param("contacts"), "Lei Li\t13800000001\nLei Li\t13800000002\n");
  EXPECT_EQ(request.param("type"), "add");
  EXPECT_EQ(request.param("bind"), "10086");
  EXPECT_EQ(request.param("sign"),
            Md5::getMd5_32Bit_String(request.param("timestamp") + "10086" + ApiSign::apiKey()));
  EXPECT_EQ(screen->state().addressBookStateArr[0].pid, "20001");
  EXPECT_EQ(detail(*screen, 0), "Lei Li|添加");
  EXPECT_EQ(detail(*screen, 1), "Lei Li|已添加");
  EXPECT_EQ(detail(*screen, 2), "王|邀请");
  EXPECT_EQ(detail(*screen, 3), "张|已邀请");
  EXPECT_EQ(FriendAddressBookStateViewController::stateText(1, 0), "已邀请") << "invite mode: a user is no one to invite";
  EXPECT_EQ(FriendAddressBookStateViewController::stateText(1, 1), "邀请");
}

TEST_F(FriendAddressBookTest, RefusedAccessAndAnEmptyAddressBookSendNothing) {
  media::AddressBook::shared()->setAuthorizationStatus(media::AuthorizationStatus::Denied);
  auto refused = open(0);
  EXPECT_TRUE(harness->find("请在系统设置中允许访问通讯录"));
  EXPECT_TRUE(tableOf(*refused)->isHidden());

  media::AddressBook::shared()->setAuthorizationStatus(media::AuthorizationStatus::NotDetermined);
  media::AddressBook::shared()->setAccessRequestAnswer(true);
  writeContacts(Value::array({{{"firstName", "A"}, {"lastName", ""}, {"phones", Value::array()}}}));
  auto empty = open(1);
  ASSERT_TRUE(harness->runUntil([&] { return harness->find("通讯录中没有手机号码") != nullptr; }));
  EXPECT_FALSE(tableOf(*empty)->isHidden());
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(FriendAddressBookTest, ARefusalShowsItsMessageAndKeepsTheRows) {
  writeContacts(Value::array({{{"firstName", "A"}, {"lastName", ""},
                               {"phones", {{{"label", "mobile"}, {"number", "13800000001"}}}}}}));
  media::AddressBook::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  server.on(kRoute, FakeReply::json({{"code", 1}, {"msg", "请稍后再试"}}));
  auto screen = open(1);
  ASSERT_TRUE(harness->runUntil([&] { return !harness->alerts().empty(); }));
  EXPECT_EQ(harness->alerts().back()->message(), "请稍后再试");
  EXPECT_EQ(server.requestsTo(kRoute).back().param("type"), "invite");
  EXPECT_TRUE(screen->state().addressBookStateArr.empty());
}

}  // namespace
