/*
 * Drives the account and security page, and the screens its phone row opens, through the app's own
 * UI against the fake API server. A test first signs a doctor in with or without a phone, which
 * decides whether that row leads to the binding form or to the bound-phone page. It then fills
 * fields, taps buttons and answers alerts, and checks three places: the request the server got,
 * the stored doctor record and the text on screen. Each alert has to be answered and each
 * transition ended before the next step, because the screens take no touches until then.
 */
#include <memory>

#include "Account/AccountSecurityViewController.h"
#include "Account/BindPhoneViewController.h"
#include "Account/BindSuccessViewController.h"
#include "Account/SmsCodeSender.h"
#include "Account/UpdateViewController.h"
#include "AccountFixture.h"
#include "Contacts/FriendAddressBookStateViewController.h"
#include "Tool/SettingTableViewCell.h"
#include "services/Analytics.h"
#include "support/BlankTexts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace account_test {
namespace {

using testing_support::FakeReply;

class AccountSecurityTest : public AccountClockTest {
 protected:
  // Replaced by each call of open, and kept so that tests can compare it with the screen on top.
  std::shared_ptr<AccountSecurityViewController> page;

  // An empty phone means that none is bound. The record must be stored before the page is created,
  // so that the page finds it from the start.
  void open(const std::string& phone) {
    signIn(phone);
    page = hostScreen(AllocDeallocViewController::create<AccountSecurityViewController>());
    base::RunLoop::main().runPending();
  }

  // Searched for on each call and not kept, so a test that opens the page twice gets no table of
  // the first page.
  std::shared_ptr<ui::TableView> table() const { return harness->find<ui::TableView>(); }

  // Null when the cell is of another class, so a test asserts the first row it fetches before
  // using it.
  std::shared_ptr<SettingTableViewCell> row(int section, int row) {
    return std::dynamic_pointer_cast<SettingTableViewCell>(
        table()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
  }

  // As the table reports a touched row (the account row stands under the navigation bar,
  // out of a finger's reach).
  void select(int section, int row) {
    const auto path = ui::IndexPath::forRow(row, section);
    // The row is selected before the page is told, so a test can see whether the page takes the
    // selection away again.
    table()->selectRowAtIndexPath(path, false, ui::TableView::ScrollPosition::None);
    page->didSelectRowAtIndexPath(*table(), path);
    // The touch may have pushed a screen; the next step must find that push finished.
    finishTransition();
  }

  // The binding's fields: the phone, then the SMS code.
  void fillBinding(const std::string& phone, const std::string& code) {
    // A failed ASSERT ends only this helper, and the calling test runs on.
    ASSERT_TRUE(harness->fillField(0, phone)) << harness->lastError();
    ASSERT_TRUE(harness->fillField(1, code)) << harness->lastError();
  }

  // Works only while no phone is stored, since the same row otherwise opens the bound-phone page.
  // Callers therefore assert that the result is not null.
  std::shared_ptr<BindPhoneViewController> openBinding() {
    select(1, 0);
    return std::dynamic_pointer_cast<BindPhoneViewController>(harness->topViewController());
  }
};

TEST_F(AccountSecurityTest, TheRowsShowTheAccountAndWhetherAPhoneIsBound) {
  struct Case {
    std::string phone, shown;
    bool bindingOpens;
  };
  // Each case signs in and hosts a page of its own, so the second starts without the screens the
  // first pushed.
  for (const Case& c : {Case{"", "未绑定", true}, Case{"13800000000", "已绑定", false}}) {
    SCOPED_TRACE(c.shown);
    open(c.phone);
    EXPECT_EQ(page->title(), "账号与安全");
    EXPECT_EQ(table()->numberOfSections(), 2);
    auto account = row(0, 0);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->nameLabel()->text(), "账号");
    EXPECT_EQ(account->userIdLabel()->text(), "lidoc");
    EXPECT_TRUE(account->ismoreImageView()->isHidden());
    auto phone = row(1, 0);
    EXPECT_EQ(phone->nameLabel()->text(), "手机号");
    EXPECT_EQ(phone->userIdLabel()->text(), c.shown);
    EXPECT_FALSE(phone->ismoreImageView()->isHidden());
    EXPECT_EQ(row(1, 1)->nameLabel()->text(), "修改密码");
    EXPECT_EQ(table()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 1)).size.height, 44);

    select(0, 0);
    EXPECT_EQ(harness->topViewController(), page) << "the account row only deselects";
    EXPECT_TRUE(table()->indexPathsForSelectedRows().empty());

    select(1, 0);
    if (c.bindingOpens) {
      EXPECT_TRUE(std::dynamic_pointer_cast<BindPhoneViewController>(harness->topViewController()));
    } else {
      EXPECT_TRUE(std::dynamic_pointer_cast<BindSuccessViewController>(harness->topViewController()));
    }
    // The password row belongs to the account page, which must be on top again before that row is
    // selected.
    ASSERT_TRUE(harness->back());
    finishTransition();
    select(1, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<UpdateViewController>(harness->topViewController()));
  }
}

TEST_F(AccountSecurityTest, TheBindingCodeCountsSecondsAndGoesGreyAtTheFirstTick) {
  open("");
  auto binding = openBinding();
  ASSERT_TRUE(binding);
  EXPECT_EQ(binding->title(), "绑定手机号");
  ASSERT_TRUE(harness->tap("获取验证码"));
  EXPECT_EQ(alertMessage(), "请输入手机号码") << "binding's own empty-phone text";
  dismissAlert();
  // Ten digits, one short of a full mobile number, so the form refuses it by itself.
  ASSERT_TRUE(harness->fillField(0, "1391234567"));
  ASSERT_TRUE(harness->tap("获取验证码"));
  EXPECT_EQ(alertMessage(), "请输入正确手机号");
  dismissAlert();

  ASSERT_TRUE(harness->fillField(0, "13912345678"));
  // The button is found by its title, which the countdown replaces, so the pointer has to be taken
  // before the tap.
  auto button = std::dynamic_pointer_cast<ui::Button>(harness->find("获取验证码"));
  ASSERT_TRUE(button);
  const auto background = button->backgroundColor();
  ASSERT_TRUE(harness->tap("获取验证码"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), sentText("13912345678"));
  auto request = server.requestsTo(kSendCodeRoute).back();
  EXPECT_EQ(request.param("from"), "bind");
  // The code request signs the phone alone, while the binding request further down puts the user
  // id before it.
  EXPECT_EQ(request.param("sign"), phoneSign("13912345678"));
  dismissAlert();

  EXPECT_EQ(button->currentTitle(), "60秒");
  EXPECT_EQ(button->backgroundColor(), background) << "grey only from the first tick";
  // The first second turns 60 into 59, and after 59 seconds the title reads 1. ASSERT stops at the
  // first wrong tick instead of reporting all that follow.
  for (int left = 59; left >= 1; --left) {
    harness->advance(1);
    ASSERT_EQ(button->currentTitle(), std::to_string(left) + "秒");
    ASSERT_EQ(button->backgroundColor(), ui::Color::rgb255(210, 210, 210));
  }
  // The sixtieth second shows no 0: it gives back the title and lets the button be tapped again.
  harness->advance(1);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->currentTitle(), "获取验证码");
}

TEST_F(AccountSecurityTest, ABoundPhoneIsStoredAndShownByTheAccountPageWhenItReappears) {
  open("");
  auto binding = openBinding();
  ASSERT_TRUE(binding);
  fillBinding("13912345678", "123456");
  // Counted before the tap, so that the last event is known to come from the tap and not from
  // opening the screens.
  const auto events = services::Analytics::shared()->events().size();
  ASSERT_TRUE(harness->tap("绑定"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_GT(services::Analytics::shared()->events().size(), events);
  EXPECT_EQ(services::Analytics::shared()->events().back(), "phonenumber");

  auto request = server.requestsTo(kBindPhoneRoute).back();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.param("phone"), "13912345678");
  EXPECT_EQ(request.param("code"), "123456");
  EXPECT_EQ(request.param("userid"), "10086");
  // The signed text is the user id directly followed by the phone, 1008613912345678, and then the
  // API key. One operand is a std::string because two literals cannot be added.
  EXPECT_EQ(request.param("sign"), phoneSign("10086" + std::string("13912345678")));
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "绑定成功"}));
  dismissAlert();
  finishTransition();

  EXPECT_EQ(harness->topViewController(), page);
  EXPECT_EQ(DoctorInfo::doctorInfo().phone, "13912345678");
  EXPECT_EQ(DoctorInfo::doctorInfo().huanxin_password, login_test::kImPassword) << "the rest of the record stays";
  // The cell is fetched anew, so it shows the record as it is after the binding.
  EXPECT_EQ(row(1, 0)->userIdLabel()->text(), "已绑定");
  select(1, 0);
  auto bound = std::dynamic_pointer_cast<BindSuccessViewController>(harness->topViewController());
  ASSERT_TRUE(bound);
  EXPECT_TRUE(harness->find("13912345678"));
}

// The phone bound and the code are what they are without the blanks around them, their digits
// typed in full width as ASCII: sent, signed
// and kept so, and the page shows the phone bound.
TEST_F(AccountSecurityTest, APhoneAndACodeWithBlanksAroundThemBindThePhone) {
  open("");
  auto binding = openBinding();
  ASSERT_TRUE(binding);
  // Every round but the last is refused, because an accepted binding closes the form that the next
  // round still needs.
  server.on(kBindPhoneRoute, FakeReply::json({{"code", 3}, {"msg", "验证码错误"}}));
  // One index walks both lists, so the code needs at least as many spellings as the phone.
  const auto phones = testing_support::keyTexts("13912345678");
  const auto codes = testing_support::keyTexts("123456");
  for (std::size_t i = 0; i < phones.size(); ++i) {
    SCOPED_TRACE(phones[i] + " / " + codes[i]);
    if (i + 1 == phones.size()) server.on(kBindPhoneRoute, FakeReply::json({{"code", 0}, {"msg", "绑定成功"}}));
    // Requests of earlier rounds stay in the server's list. Waiting for more than this count keeps
    // the check below from reading the previous round's request.
    const auto before = server.requestsTo(kBindPhoneRoute).size();
    fillBinding(phones[i], codes[i]);
    ASSERT_TRUE(harness->tap("绑定"));
    ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kBindPhoneRoute).size() > before; }));
    const auto request = server.requestsTo(kBindPhoneRoute).back();
    EXPECT_EQ(request.param("phone"), "13912345678");
    EXPECT_EQ(request.param("code"), "123456");
    EXPECT_EQ(request.param("sign"), phoneSign("10086" + std::string("13912345678")));
    ASSERT_TRUE(waitForAlert());
    dismissAlert();
  }
  finishTransition();
  EXPECT_EQ(DoctorInfo::doctorInfo().phone, "13912345678");
  select(1, 0);
  ASSERT_TRUE(std::dynamic_pointer_cast<BindSuccessViewController>(harness->topViewController()));
  EXPECT_TRUE(harness->find("13912345678"));
}

TEST_F(AccountSecurityTest, ABindingAcceptedAfterTheScreenClosedIsStillStored) {
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "绑定成功"}});
  // Holds the answer back so that the screen can be left before it arrives.
  slow.delay = 0.3;
  server.on(kBindPhoneRoute, slow);
  open("");
  // Watches the screen without keeping it alive. The strong pointer lives only in the block below,
  // or the screen could never expire.
  std::weak_ptr<BindPhoneViewController> weak;
  {
    auto binding = openBinding();
    ASSERT_TRUE(binding);
    weak = binding;
    fillBinding("13912345678", "123456");
    ASSERT_TRUE(harness->tap("绑定"));
  }
  ASSERT_TRUE(harness->back()) << harness->lastError();
  finishTransition();
  ASSERT_TRUE(weak.expired());
  // The record starts with an empty phone, so this can come true only once the accepted binding
  // has been stored.
  ASSERT_TRUE(harness->runUntil([] { return DoctorInfo::doctorInfo().phone == "13912345678"; }));
  EXPECT_TRUE(harness->alerts().empty()) << "nobody is left to tell";
}

TEST_F(AccountSecurityTest, TheBindingChecksItsFieldsAndShowsRefusalsAndFailures) {
  open("");
  auto binding = openBinding();
  ASSERT_TRUE(binding);
  struct Case {
    std::string phone, code, shown;
  };
  // Each case has a single bad field, so the text shown names that field. The order in which the
  // form checks them is not covered.
  for (const Case& c : {Case{"", "123456", "请输入手机号码"}, Case{"2391234567", "123456", "请输入正确手机号"},
                        Case{"13912345678", "", "请输入验证码"}}) {
    SCOPED_TRACE(c.shown);
    fillBinding(c.phone, c.code);
    ASSERT_TRUE(harness->tap("绑定"));
    EXPECT_EQ(alertMessage(), c.shown);
    dismissAlert();
  }
  // All three cases were stopped in the form, before anything was sent.
  EXPECT_TRUE(server.requestsTo(kBindPhoneRoute).empty());

  fillBinding("13912345678", "000000");
  server.on(kBindPhoneRoute, FakeReply::json({{"code", 3}, {"msg", "验证码错误"}}));
  ASSERT_TRUE(harness->tap("绑定"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "验证码错误");
  dismissAlert();
  // A refusal without a message still raises the alert, with an empty text under the usual title.
  // The fields keep their contents, so a tap is enough to send again.
  server.on(kBindPhoneRoute, FakeReply::json({{"code", 3}}));
  ASSERT_TRUE(harness->tap("绑定"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", ""}));
  dismissAlert();
  // With the server stopped no reply can come, which sets the app's own network text apart from a
  // refusal in the server's words.
  server.stop();
  ASSERT_TRUE(harness->tap("绑定"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_EQ(DoctorInfo::doctorInfo().phone, "") << "nothing stored on a failure";
  EXPECT_EQ(harness->topViewController(), binding);
}

TEST_F(AccountSecurityTest, TheBoundPhonePageChangesTheNumberAndOpensTheAddressBook) {
  open("13800000000");
  select(1, 0);
  auto bound = std::dynamic_pointer_cast<BindSuccessViewController>(harness->topViewController());
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->title(), "绑定手机号");
  EXPECT_TRUE(harness->find("13800000000"));
  auto scroll = harness->find<ui::ScrollView>();
  ASSERT_TRUE(scroll);
  EXPECT_FALSE(scroll->bounces());
  // The scrollable height and the height of the content view must agree, or part of the page would
  // be out of reach or blank space would follow it.
  EXPECT_EQ(scroll->contentSize().height, 674);
  ASSERT_FALSE(scroll->subviews().empty());
  EXPECT_EQ(scroll->subviews().front()->frame().size.height, 674) << "the page's content";

  ASSERT_TRUE(harness->tap("更换手机号"));
  finishTransition();
  auto binding = std::dynamic_pointer_cast<BindPhoneViewController>(harness->topViewController());
  ASSERT_TRUE(binding);
  fillBinding("13912345678", "123456");
  ASSERT_TRUE(harness->tap("绑定"));
  ASSERT_TRUE(waitForAlert());
  dismissAlert();
  finishTransition();
  // The form returns to the screen that opened it, here the bound-phone page and not the account
  // page beneath.
  EXPECT_EQ(harness->topViewController(), bound);
  EXPECT_TRUE(harness->find("13912345678")) << "the stored number, read again";

  ASSERT_TRUE(harness->tap("查看手机通讯录"));
  finishTransition();
  EXPECT_EQ(services::Analytics::shared()->events().back(), "addressbook");
  auto friends = std::dynamic_pointer_cast<FriendAddressBookStateViewController>(harness->topViewController());
  ASSERT_TRUE(friends);
  EXPECT_EQ(friends->type(), 0);
  EXPECT_EQ(friends->title(), "通讯录朋友");
}

}  // namespace
}  // namespace account_test
