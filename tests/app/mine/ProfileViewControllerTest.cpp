/*
 * Exercises the personal information screen from the outside: rows are tapped, panels confirmed
 * and bar buttons pressed through the app harness, and the results are read from the table, the
 * message overlay, the stored record and the requests the fake server received. The register tests
 * need no server and check where the back arrow leads. The screen tests usually sign in first,
 * then store a record and push a new profile screen with it, so identity and record are in place
 * before the rows are read. Edits are followed from the touch to the request, and after the reply
 * to both the row's text and the saved record. Time moves only when a test advances it or waits
 * for a condition, which is why panels and messages are given explicit time to come and go.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Mine/MajorViewController.h"
#include "Mine/MineViewController.h"
#include "Mine/OfficeViewController.h"
#include "Mine/PersonalProfileController.h"
#include "Mine/ProfessController.h"
#include "Mine/ProfileViewController.h"
#include "Mine/ProvinceViewController.h"
#include "Mine/SchoolCityController.h"
#include "ProfileFixture.h"
#include "Shell/ZVTabBar.h"
#include "Shell/ZVTabBarButton.h"
#include "Shell/ZVTabBarController.h"
#include "Tool/InfoCell.h"
#include "Tool/ProfileInfoGroupModel.h"
#include "Tool/ZVNavigationController.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace {

// Runs the screen without sign-in, stored record or server. Each test builds its own window and
// navigation stack, because the place where the screen stands decides what its back arrow can do.
class ProfileRegisterTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;

  // The destructor body runs before the members are destroyed, so requests on the shared client
  // are cancelled while the harness, clock and sandbox still exist.
  ~ProfileRegisterTest() override { net::HttpClient::shared().cancelAll(); }
};

TEST_F(ProfileRegisterTest, BackArrowAfterRegistrationOpensTheShellOnMine) {
  auto profile = AllocDeallocViewController::create<ProfileViewController>();
  profile->setFlag("register");
  // The window is kept because the arrow is expected to replace its root: the navigation stack
  // hosted here must give way to the tab shell in this same window.
  auto window = harness.host(ZVNavigationController::create(profile));
  base::RunLoop::main().runPending();

  EXPECT_EQ(profile->title(), "个人信息");
  EXPECT_TRUE(harness.shows("个人信息"));
  auto left = profile->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(left);
  auto arrow = std::dynamic_pointer_cast<ui::Button>(left->customView());
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->backgroundImageForState(ui::Control::Normal)->name(), "back_arrow_normal");
  EXPECT_EQ(arrow->backgroundImageForState(ui::Control::Highlighted)->name(), "back_arrow_selected");

  ASSERT_TRUE(harness.back()) << harness.lastError();
  base::RunLoop::main().runPending();

  auto shell = std::dynamic_pointer_cast<ZVTabBarController>(window->rootViewController());
  ASSERT_TRUE(shell) << "the tab shell is the window's root";
  auto bar = harness.find<ZVTabBar>();
  ASSERT_TRUE(bar && bar->currentSelectedBtn());
  // The bar's button and the shell's index are checked separately, since the highlighted button
  // and the displayed screen could disagree. Both must say 3.
  EXPECT_EQ(bar->currentSelectedBtn()->tag(), 3);
  EXPECT_EQ(shell->selectedIndex(), 3);
  // The shell took the one-time key away.
  EXPECT_FALSE(base::UserDefaults::standard().stringForKey("register"));
}

TEST_F(ProfileRegisterTest, RegisterDefaultReachesTheDiskEvenWithoutAWindow) {
  // Nothing is hosted: there is no window to take the shell, but the default is kept.
  auto profile = AllocDeallocViewController::create<ProfileViewController>();
  profile->setFlag("register");
  // Nothing hosts the screen here, so the test asks for its view itself before it reads the bar
  // item.
  profile->view();
  // The back arrow's action, as a touch would send it.
  auto arrow = std::dynamic_pointer_cast<ui::Button>(profile->navigationItem()->leftBarButtonItem()->customView());
  ASSERT_TRUE(arrow);
  arrow->sendActionsForControlEvents(ui::Control::TouchUpInside);
  // The property list is read straight from its file instead of through UserDefaults, so a value
  // that is held only in memory would fail the test.
  const auto stored = base::readPropertyListDictionary(base::UserDefaults::standard().file());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(base::stringMember(*stored, "register"), "register");
}

// The counterpart of the register case: the same arrow must pop to the screen below, leave the
// window's root alone and write no "register" default.
TEST_F(ProfileRegisterTest, WithoutTheRegisterFlagTheArrowJustGoesBack) {
  auto first = AllocDeallocViewController::create<MineViewController>();
  auto navigation = ZVNavigationController::create(first);
  auto window = harness.host(navigation);
  auto profile = AllocDeallocViewController::create<ProfileViewController>();
  navigation->pushViewController(profile, false);
  base::RunLoop::main().runPending();
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(1);
  EXPECT_EQ(navigation->topViewController(), first);
  EXPECT_EQ(window->rootViewController(), navigation);
  EXPECT_FALSE(base::UserDefaults::standard().stringForKey("register"));
}

}  // namespace

namespace mine_test {
namespace {

// Adds to the fixture a way to open the profile with a chosen record and to address its rows by
// title. Lookups by title go through titles(), so a test need not know at which section and row an
// identity's set places a row.
class ProfileScreenTest : public ProfileFixture {
 protected:
  // Replaced by each call of open(), so the row helpers and comparisons with top() refer to the
  // screen opened last.
  std::shared_ptr<ProfileViewController> profile;

  // A complete record that tests copy and then spoil one field at a time. The codes matter as much
  // as the texts: sex "0" is shown as 男, profess_job_id "1" becomes the practice type 1, and
  // subject_id "3" becomes the first-level office 3.
  static PersonalInfo record() {
    PersonalInfo info;
    info.realname = "李医生";
    info.profess_job = "临床";
    info.profess_job_id = "1";
    info.job = "主治医师";
    info.hospital = "北京协和医院";
    info.subject = "内科";
    info.subject2 = "心血管内科";
    info.subject_id = "3";
    info.school = "北京大学医学部";
    info.profession = "临床医学";
    info.training_hospital = "北京大学第一医院";
    info.sex = "0";
    info.birth_day = "1980-05-01";
    info.provinceName = "北京";
    info.cityName = "北京市";
    info.synopsis = "从事心血管内科临床工作十余年";
    return info;
  }

  // The record is both saved and handed to the screen, so tests can later compare the row with
  // what PersonalInfo reads back. Sign in before calling this if the test needs an identity. A
  // second call pushes another profile on top of the earlier one instead of refreshing it.
  void open(const PersonalInfo& info) {
    EXPECT_TRUE(info.savePersonalInfo(info));
    profile = AllocDeallocViewController::create<ProfileViewController>();
    profile->setPersonalInfo(info);
    push(profile);
  }

  std::shared_ptr<ui::TableView> table() const { return tableOf(profile); }

  // The row at `path` as the table shows it, scrolled into view.
  std::shared_ptr<InfoCell> cellAt(const ui::IndexPath& path) const {
    table()->scrollToRowAtIndexPath(path, ui::TableView::ScrollPosition::Middle, false);
    return std::dynamic_pointer_cast<InfoCell>(table()->cellForRowAtIndexPath(path));
  }
  // Each layout keeps its title in a different label, so the layout has to be asked first. A new
  // layout needs its own case here, otherwise its rows get an empty title and pathOf() can't find
  // them.
  static std::string titleOf(const InfoCell& cell) {
    switch (cell.layout()) {
      case InfoCell::Layout::Icon:
        return cell.iconTitle()->text();
      case InfoCell::Layout::Name:
        return cell.nameTitle()->text();
      case InfoCell::Layout::DbarCode:
        return cell.barCodeLabel()->text();
      case InfoCell::Layout::Normal:
        return cell.normalTitle()->text();
    }
    return {};
  }
  // The row titles of each section, as the table shows them.
  std::vector<std::vector<std::string>> titles() const {
    // Building the list scrolls the table through its rows one by one, so the table is left at its
    // last row. A missing cell still adds a placeholder, which keeps the list positions equal to
    // the table's row numbers.
    std::vector<std::vector<std::string>> result;
    for (int section = 0; section < table()->numberOfSections(); ++section) {
      result.emplace_back();
      for (int row = 0; row < table()->numberOfRowsInSection(section); ++row) {
        auto cell = cellAt(ui::IndexPath::forRow(row, section));
        result.back().push_back(cell ? titleOf(*cell) : "<no cell>");
      }
    }
    return result;
  }

  // Compares whole titles, so 医院 doesn't match 实习医院. With the doctor's set, 医院 is found at index 2
  // of the third list, which gives row 2 of section 2. An unknown title records a failure but
  // doesn't stop the test: the caller goes on with a default path.
  ui::IndexPath pathOf(const std::string& title) const {
    const auto shown = titles();
    for (std::size_t s = 0; s < shown.size(); ++s)
      for (std::size_t r = 0; r < shown[s].size(); ++r)
        if (shown[s][r] == title) return ui::IndexPath::forRow(int(r), int(s));
    ADD_FAILURE() << "no row " << title;
    return {};
  }

  // Looks the row up again on each call, so it can be used inside a settle() condition to wait
  // until a reply has changed the text. "<no row>" keeps a missing cell apart from a row whose
  // detail is empty.
  std::string detailOf(const std::string& title) const {
    auto cell = cellAt(pathOf(title));
    return cell ? cell->detailLabel()->text() : "<no row>";
  }

  // False means either that no cell was found or that the harness couldn't deliver the touch. True
  // says nothing about the screen's reaction, so tests check that separately.
  bool tapRow(const std::string& title) {
    auto cell = cellAt(pathOf(title));
    if (!cell) return false;
    return harness.tap(cell);
  }

  // The sex and birthday panels, while they stand.
  bool sexPanelUp() const { return harness.find<ui::PickerView>() != nullptr; }
  bool datePanelUp() const { return harness.find<ui::DatePicker>() != nullptr; }
  // Lets the panel finish sliding in (at most half a second), then touches its button.
  void confirmPanel() {
    harness.advance(0.6);
    ASSERT_TRUE(harness.tap("确定")) << harness.lastError();
  }
  // Closes a panel without choosing. The panels are searched for in the whole harness, so one left
  // standing would be found by the checks of the next case.
  void cancelPanel() {
    harness.advance(0.6);
    ASSERT_TRUE(harness.tap("取消")) << harness.lastError();
  }
};

TEST_F(ProfileScreenTest, DoctorAndStudentSetsWithTheirDetailTexts) {
  signIn({{"isdoctor", 1}});
  open(record());
  EXPECT_EQ(profile->title(), "个人信息");
  const std::vector<std::vector<std::string>> doctor = {
      {"头像"}, {"名字", "二维码"}, {"执业类型", "职称", "医院", "科室", "毕业院校"}, {"性别", "生日", "地区", "个人简介"}};
  EXPECT_EQ(titles(), doctor);
  struct Case {
    const char* title;
    const char* detail;
  };
  // Two-part rows join their fields with "--": subject 内科 and subject2 心血管内科 give 内科--心血管内科, and
  // the province and city are joined in the same way.
  const Case rows[] = {{"执业类型", "临床"},   {"职称", "主治医师"},     {"医院", "北京协和医院"},
                       {"科室", "内科--心血管内科"}, {"毕业院校", "北京大学医学部"}, {"性别", "男"},
                       {"生日", "1980-05-01"}, {"地区", "北京--北京市"},  {"个人简介", "从事心血管内科临床工作十余年"}};
  for (const auto& row : rows) EXPECT_EQ(detailOf(row.title), row.detail) << row.title;
  EXPECT_EQ(profile->state().rowNum, 1);
  EXPECT_EQ(profile->state().officeOneID, 3);
  EXPECT_EQ(profile->state().officeTwoName, "心血管内科");

  // The path is row 0 of section 1, as forRow takes the row first. The name row is checked on its
  // own because its value is in realName() and not in the detail label.
  auto name = std::dynamic_pointer_cast<InfoCell>(table()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->realName()->text(), "李医生");
  auto hospital = std::dynamic_pointer_cast<InfoCell>(table()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 2)));
  ASSERT_TRUE(hospital);
  EXPECT_EQ(hospital->detailLabel()->text(), "北京协和医院");
  EXPECT_EQ(table()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 72);

  // Code 14 selects the student's rows. The change of identity is followed by a new open(), so the
  // set is checked on a screen created after the sign-in.
  signIn({{"isdoctor", 14}});
  open(record());
  const std::vector<std::vector<std::string>> student = {
      {"头像"}, {"名字", "二维码"}, {"学校", "专业", "实习医院"}, {"性别", "生日", "地区", "个人简介"}};
  EXPECT_EQ(titles(), student);
  EXPECT_EQ(detailOf("学校"), "北京大学医学部");
  EXPECT_EQ(detailOf("专业"), "临床医学");
  EXPECT_EQ(detailOf("实习医院"), "北京大学第一医院");
}

TEST_F(ProfileScreenTest, DetailTextsOfPartialAndOddValues) {
  signIn();
  struct Case {
    const char* what;
    void (*change)(PersonalInfo&);
    const char* title;
    const char* detail;
  };
  // A two-part row with its second part missing must be empty, not show 内科 or 北京 alone or with a
  // dangling "--". A sex code other than "0" or "1" also gives an empty text.
  const Case cases[] = {
      {"女", [](PersonalInfo& i) { i.sex = "1"; }, "性别", "女"},
      {"an unknown sex", [](PersonalInfo& i) { i.sex = "2"; }, "性别", ""},
      {"no sex", [](PersonalInfo& i) { i.sex = ""; }, "性别", ""},
      {"only a first level", [](PersonalInfo& i) { i.subject2 = ""; }, "科室", ""},
      {"only a province", [](PersonalInfo& i) { i.cityName = ""; }, "地区", ""},
  };
  for (const auto& c : cases) {
    // Starting from a fresh record keeps the cases independent: the change made by one is not
    // carried into the next.
    PersonalInfo info = record();
    c.change(info);
    open(info);
    EXPECT_EQ(detailOf(c.title), c.detail) << c.what;
  }
}

TEST_F(ProfileScreenTest, RegisterModeShowsEmptyRowsAndTheDefaultAvatar) {
  profile = AllocDeallocViewController::create<ProfileViewController>();
  profile->setFlag("register");
  push(profile);
  ASSERT_EQ(table()->numberOfSections(), 4);
  auto icon = cellAt(ui::IndexPath::forRow(0, 0));
  ASSERT_TRUE(icon && icon->icon()->image());
  EXPECT_EQ(icon->icon()->image()->name(), "icon_default");
  EXPECT_EQ(cellAt(ui::IndexPath::forRow(0, 1))->realName()->text(), "");
  // Starts at section 2 because the sections before it hold the avatar, name and bar code rows,
  // which use other layouts. The avatar and the name are checked above through their own views.
  for (int section = 2; section < table()->numberOfSections(); ++section)
    for (int row = 0; row < table()->numberOfRowsInSection(section); ++row) {
      auto cell = cellAt(ui::IndexPath::forRow(row, section));
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->detailLabel()->text(), "") << titleOf(*cell);
    }
}

TEST_F(ProfileScreenTest, LockRuleByIdentity) {
  struct Case {
    const char* who;
    base::Value doctor;
    const char* row;
    std::string message;  // "" when the row opens
    bool opens;
  };
  // The same introduction row is locked with two different messages, or open, depending on the
  // doctor record. Sex opens for both locked identities and birthday for the certified one, so the
  // lock belongs to the row as well as to the person.
  const Case cases[] = {
      {"certified doctor", {{"isjob", "1"}, {"isdoctor", 1}}, "个人简介", "您已认证，此项不可修改！", false},
      {"certified doctor", {{"isjob", "1"}, {"isdoctor", 1}}, "生日", "", true},
      {"certified doctor", {{"isjob", "1"}, {"isdoctor", 1}}, "性别", "", true},
      {"doctor under review", {{"isjob", "0"}, {"isdoctor", 0}, {"approveid", "0"}}, "个人简介",
       "正在认证，此项不可修改！", false},
      {"doctor under review", {{"isjob", "0"}, {"isdoctor", 0}, {"approveid", "0"}}, "性别", "", true},
      {"doctor who must certify", {{"isdoctor", 1}}, "个人简介", "", true},
      {"student", {{"isdoctor", 14}}, "个人简介", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.who) + " taps " + c.row);
    signIn(c.doctor);
    open(record());
    ASSERT_TRUE(tapRow(c.row)) << harness.lastError();
    EXPECT_EQ(hudText(), c.message);
    // A row can open in three ways: by pushing a screen or by raising one of the two panels.
    // Comparing with profile works because open() has just put that screen on top.
    const bool opened = top() != profile || sexPanelUp() || datePanelUp();
    EXPECT_EQ(opened, c.opens);
    if (sexPanelUp() || datePanelUp()) cancelPanel();
    harness.advance(1);
    EXPECT_EQ(hudText(), "") << "the message is hidden";
  }
}

// No signIn() here, which is what makes this a visitor. The three rows stand for the three kinds
// of reaction, a panel, the text editor and a pushed picker, and none of them may happen, not even
// a message.
TEST_F(ProfileScreenTest, AVisitorsPersonalRowsDoNothing) {
  open(record());
  for (const char* row : {"性别", "个人简介", "医院"}) {
    ASSERT_TRUE(tapRow(row)) << harness.lastError();
    EXPECT_EQ(top(), profile) << row;
    EXPECT_FALSE(sexPanelUp());
    EXPECT_EQ(hudText(), "");
  }
}

TEST_F(ProfileScreenTest, TheIntroductionRowOpensTheEditorAndTakesItsText) {
  signIn();
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}}));
  open(record());
  ASSERT_TRUE(tapRow("个人简介")) << harness.lastError();
  harness.advance(1);
  auto editor = std::dynamic_pointer_cast<PersonalProfileController>(top());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), "个人简介");
  EXPECT_EQ(editor->flag(), "");
  EXPECT_EQ(editor->profile(), "从事心血管内科临床工作十余年");
  const std::string text = "擅长冠心病、高血压和心力衰竭的诊断与治疗工作";
  ASSERT_TRUE(harness.fillField(0, text)) << harness.lastError();
  ASSERT_TRUE(harness.tap(saveButtonOf(editor))) << harness.lastError();
  // Waits for the row's text, since it changes only after the save has been answered. The second
  // advanced afterwards lets the editor leave the stack before top() is compared.
  ASSERT_TRUE(settle([&] { return detailOf("个人简介") == text; }));
  harness.advance(1);
  EXPECT_EQ(top(), profile);
  EXPECT_EQ(PersonalInfo::personalInfo().synopsis, text);
}

TEST_F(ProfileScreenTest, SexPanelOpensOnTheStoredSex) {
  signIn();
  struct Case {
    const char* stored;
    int row;  // where the picker stands
  };
  // The picker's rows run opposite to the stored codes: "0" (男) stands on row 1 and "1" (女) on row
  // 0. An empty or unknown code falls back to row 0.
  const Case cases[] = {{"0", 1}, {"1", 0}, {"", 0}, {"2", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored sex \"") + c.stored + "\"");
    PersonalInfo info = record();
    info.sex = c.stored;
    open(info);
    ASSERT_TRUE(tapRow("性别"));
    auto picker = harness.find<ui::PickerView>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectedRowInComponent(0), c.row);
    // Confirming the unmoved picker changes nothing.
    confirmPanel();
    harness.advance(1);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(PersonalInfo::personalInfo().sex, c.stored);
  }
}

TEST_F(ProfileScreenTest, SexPanelSendsOnlyAChange) {
  signIn();
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}}));
  // 男 stored: moving to 女 sends 1.
  open(record());
  ASSERT_TRUE(tapRow("性别"));
  EXPECT_TRUE(sexPanelUp());
  // The tap itself has to succeed, so that the next check proves the screen refused a second panel
  // and not that the touch missed.
  EXPECT_TRUE(tapRow("生日")) << "the row is tapped";
  EXPECT_FALSE(datePanelUp()) << "one panel at a time";
  harness.find<ui::PickerView>()->spinToRow(0, 0);
  confirmPanel();
  ASSERT_TRUE(waitForRequests(kEditRoute, 1));
  // The arrival of the request doesn't mean that its reply has been handled, so the row's text is
  // awaited before the record is compared.
  ASSERT_TRUE(settle([&] { return detailOf("性别") == "女"; }));
  EXPECT_EQ(server.requestsTo(kEditRoute)[0].form,
            (net::form::Pairs{{"command", "info"}, {"status", "edit"}, {"userid", kPid}, {"sex", "1"},
                              {"sign", editSign()}}));
  EXPECT_EQ(PersonalInfo::personalInfo().sex, "1");
  harness.advance(1);
  EXPECT_FALSE(sexPanelUp()) << "the cover goes when the panel is out";

  // 女 stored now: the panel opens on it and the same confirmation sends nothing; moving to 男 sends 0.
  ASSERT_TRUE(tapRow("性别"));
  EXPECT_EQ(harness.find<ui::PickerView>()->selectedRowInComponent(0), 0);
  confirmPanel();
  harness.advance(1);
  EXPECT_EQ(server.requestsTo(kEditRoute).size(), 1u);
  ASSERT_TRUE(tapRow("性别"));
  harness.find<ui::PickerView>()->spinToRow(1, 0);
  confirmPanel();
  // The server's count runs through the whole test, so the second change is request 2 and is read
  // at index 1. The unmoved confirmation in between must not have added one.
  ASSERT_TRUE(waitForRequests(kEditRoute, 2));
  EXPECT_EQ(server.requestsTo(kEditRoute)[1].param("sex"), "0");
  ASSERT_TRUE(settle([&] { return detailOf("性别") == "男"; }));
}

// With no stored sex the picker stands on row 0, which is 女. Simply comparing that row with the
// empty record would find a difference and send "1", so this pins that an unmoved picker counts as
// no choice.
TEST_F(ProfileScreenTest, NoStoredSexAndConfirmingUnmovedSendsNothing) {
  signIn();
  PersonalInfo info = record();
  info.sex = "";
  open(info);
  ASSERT_TRUE(tapRow("性别"));
  confirmPanel();
  harness.advance(1);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ProfileScreenTest, SexRefusalKeepsRowAndRecord) {
  signIn();
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 3}}));
  open(record());
  ASSERT_TRUE(tapRow("性别"));
  harness.find<ui::PickerView>()->spinToRow(0, 0);
  confirmPanel();
  ASSERT_TRUE(settle([&] { return hudText() == "修改失败"; }));
  EXPECT_EQ(detailOf("性别"), "男");
  EXPECT_EQ(PersonalInfo::personalInfo().sex, "0");
  // After a refusal the screen's state and the saved record differ: state().sex holds the refused
  // 女 while the record still has "0". Code that needs the saved value must not take it from the
  // state.
  EXPECT_EQ(profile->state().sex, "女") << "the pending value stays as chosen";
}

TEST_F(ProfileScreenTest, BirthdayPanelOpensOnTheStoredDateAndSendsOnlyAChange) {
  signIn();
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}}));
  const base::DateFormatter day("yyyy-MM-dd");
  // A stored birthday: the picker stands on it and an unmoved "确定" keeps it.
  open(record());
  ASSERT_TRUE(tapRow("生日"));
  EXPECT_TRUE(datePanelUp());
  EXPECT_EQ(day.stringFromDate(harness.find<ui::DatePicker>()->date()), "1980-05-01");
  confirmPanel();
  harness.advance(1);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(PersonalInfo::personalInfo().birth_day, "1980-05-01");

  // A moved picker sends the picked date.
  ASSERT_TRUE(tapRow("生日"));
  harness.find<ui::DatePicker>()->spinToDate(*day.dateFromString("1979-02-03"));
  confirmPanel();
  ASSERT_TRUE(waitForRequests(kEditRoute, 1));
  EXPECT_EQ(server.requestsTo(kEditRoute)[0].param("birth_day"), "1979-02-03");
  ASSERT_TRUE(settle([&] { return detailOf("生日") == "1979-02-03"; }));
  EXPECT_EQ(PersonalInfo::personalInfo().birth_day, "1979-02-03");
  harness.advance(1);

  // None stored: the picker opens on today and an unmoved "确定" sends today.
  PersonalInfo info = record();
  // Here an unmoved confirmation does send, unlike in the sex panel: today differs from the empty
  // birthday. The earlier change already used one request, so this one is the second.
  info.birth_day = "";
  open(info);
  ASSERT_TRUE(tapRow("生日"));
  confirmPanel();
  const std::string today = day.stringFromDate(base::Date::now());
  ASSERT_TRUE(waitForRequests(kEditRoute, 2));
  EXPECT_EQ(server.requestsTo(kEditRoute)[1].param("birth_day"), today);
  ASSERT_TRUE(settle([&] { return detailOf("生日") == today; }));
}

TEST_F(ProfileScreenTest, BirthdayFailuresShowTheirTexts) {
  signIn();
  struct Case {
    testing_support::FakeReply reply;
    const char* message;
  };
  // The two failures are told apart by their texts: a readable reply with a code other than 0 is a
  // refusal, while a 502 with an empty body is reported as a network problem.
  const Case cases[] = {{testing_support::FakeReply::json({{"code", 1}}), "对不起，修改失败！"},
                        {testing_support::FakeReply::text("", "text/html", 502), "对不起！网络原因，修改失败！"}};
  for (const auto& c : cases) {
    server.on(kEditRoute, c.reply);
    open(record());
    ASSERT_TRUE(tapRow("生日"));
    // The picker has to be moved off 1980-05-01, because confirming the stored date sends no
    // request and so could not fail.
    harness.find<ui::DatePicker>()->spinToDate(*base::DateFormatter("yyyy-MM-dd").dateFromString("1979-02-03"));
    confirmPanel();
    ASSERT_TRUE(settle([&] { return hudText() == c.message; })) << c.message;
    EXPECT_EQ(detailOf("生日"), "1980-05-01");
    EXPECT_EQ(PersonalInfo::personalInfo().birth_day, "1980-05-01");
    harness.advance(1);
  }
}

TEST_F(ProfileScreenTest, RowTapsPushThePickersWithTheRowsValues) {
  struct Case {
    base::Value doctor;
    const char* row;
    bool (*isExpected)(const std::shared_ptr<ui::ViewController>&);
  };
  // Three rows lead to the same ProvinceViewController and differ only in its flag: "hospital",
  // "training_hospital" or empty. Checking the class alone would not notice if they were mixed up.
  const Case cases[] = {
      {{{"isdoctor", 1}}, "毕业院校",
       [](const std::shared_ptr<ui::ViewController>& c) { return bool(std::dynamic_pointer_cast<SchoolCityController>(c)); }},
      {{{"isdoctor", 14}}, "学校",
       [](const std::shared_ptr<ui::ViewController>& c) { return bool(std::dynamic_pointer_cast<SchoolCityController>(c)); }},
      {{{"isdoctor", 14}}, "专业",
       [](const std::shared_ptr<ui::ViewController>& c) { return bool(std::dynamic_pointer_cast<MajorViewController>(c)); }},
      {{{"isdoctor", 1}}, "医院",
       [](const std::shared_ptr<ui::ViewController>& c) {
         auto p = std::dynamic_pointer_cast<ProvinceViewController>(c);
         return p && p->flag() == "hospital";
       }},
      {{{"isdoctor", 14}}, "实习医院",
       [](const std::shared_ptr<ui::ViewController>& c) {
         auto p = std::dynamic_pointer_cast<ProvinceViewController>(c);
         return p && p->flag() == "training_hospital";
       }},
      {{{"isdoctor", 1}}, "地区",
       [](const std::shared_ptr<ui::ViewController>& c) {
         auto p = std::dynamic_pointer_cast<ProvinceViewController>(c);
         return p && p->flag().empty();
       }},
      {{{"isdoctor", 1}}, "科室",
       [](const std::shared_ptr<ui::ViewController>& c) { return bool(std::dynamic_pointer_cast<OfficeViewController>(c)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    signIn(c.doctor);
    open(record());
    ASSERT_TRUE(tapRow(c.row)) << harness.lastError();
    harness.advance(1);
    ASSERT_TRUE(c.isExpected(top()));
    // The school and region pickers give themselves their own titles.
    if (!std::dynamic_pointer_cast<SchoolCityController>(top()) && !std::dynamic_pointer_cast<ProvinceViewController>(top())) {
      EXPECT_EQ(top()->title(), c.row) << "the row's title";
    }
  }
  // Uses the screen left on top by the loop, so 科室 has to stay the last case. Its values come from
  // the record: subject_id "3", subject and subject2.
  auto office = std::dynamic_pointer_cast<OfficeViewController>(top());
  EXPECT_EQ(office->officeOneID(), 3);
  EXPECT_EQ(office->officeOneName(), "内科");
  EXPECT_EQ(office->officeTwoName(), "心血管内科");
}

TEST_F(ProfileScreenTest, PracticeTypeAndTitleRowsOpenTheirStepsAndCarryTheChosenType) {
  signIn();
  open(record());
  server.on("club/doctorApp.interface.php?command=info", testing_support::FakeReply::json({{"code", 0}}));

  ASSERT_TRUE(tapRow("职称")) << harness.lastError();
  harness.advance(1);
  auto titles = std::dynamic_pointer_cast<ProfessController>(top());
  ASSERT_TRUE(titles);
  // Both rows push the same class, and the flag says which step it shows: "gradeTwo" for the
  // titles and "gradeOne" for the practice types.
  EXPECT_EQ(titles->flag(), "gradeTwo");
  EXPECT_EQ(titles->professId(), 1) << "the stored practice type";
  EXPECT_EQ(titles->title(), "职称");
  navigation->popViewControllerAnimated(false);
  harness.advance(1);

  ASSERT_TRUE(tapRow("执业类型")) << harness.lastError();
  harness.advance(1);
  auto types = std::dynamic_pointer_cast<ProfessController>(top());
  ASSERT_TRUE(types);
  EXPECT_EQ(types->flag(), "gradeOne");
  EXPECT_EQ(types->title(), "执业类型");
  // The second practice type of the shipped list, saved on the server.
  auto typeCell = tableOf(types)->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
  ASSERT_TRUE(typeCell);
  ASSERT_TRUE(harness.tap(typeCell)) << harness.lastError();
  ASSERT_TRUE(harness.tap(saveButtonOf(types))) << harness.lastError();
  ASSERT_TRUE(settle([&] { return detailOf("执业类型") == "中医"; }));
  harness.advance(1);
  ASSERT_EQ(top(), profile);
  EXPECT_EQ(detailOf("执业类型"), "中医");

  ASSERT_TRUE(tapRow("职称")) << harness.lastError();
  harness.advance(1);
  titles = std::dynamic_pointer_cast<ProfessController>(top());
  ASSERT_TRUE(titles);
  // The screen was opened with type 1, so a 2 here shows that the saved choice replaced the id as
  // well as the row's text. Otherwise the title step would still work with the old type.
  EXPECT_EQ(titles->professId(), 2) << "the titles of the type just chosen";
}

TEST_F(ProfileScreenTest, TheTitleRowWantsAPracticeTypeFirst) {
  signIn();
  PersonalInfo info = record();
  // Only the id is cleared and the name 临床 stays in the record, so the check shows that the title
  // row goes by the id and not by the text of the practice type.
  info.profess_job_id = "";
  open(info);
  ASSERT_TRUE(tapRow("职称"));
  EXPECT_EQ(hudText(), "请先选择执业类型");
  EXPECT_EQ(top(), profile);
  harness.advance(1);
  EXPECT_EQ(hudText(), "");
}

}  // namespace
}  // namespace mine_test
