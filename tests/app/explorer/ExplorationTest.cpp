// The driver of the explorer's walks: the screen classes it names when no walk entered them,
// the second start on the first one's home, and what it counts as a fault, each on small
// walks of its own (a stand-in program for the walks of the demo).

#include "explorer/Exploration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Console.h"
#include "WalkTest.h"
#include "base/Log.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "base/Value.h"
#include "explorer/Explorer.h"
#include "explorer/ScreenFaults.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool has(std::string_view name) {
  return std::any_of(exploration::kScreenClasses.begin(), exploration::kScreenClasses.end(),
                     [&](const exploration::ScreenClass& screen) { return screen.name == name; });
}

TEST(ScreenClassesTest, AreTheClassesDerivedFromAViewControllerLessTheBasesAndContainers) {
  // Directly, through a base of the application's, through a template base; a base that is
  // also made as it is.
  for (const char* screen :
       {"GuideViewController", "ArticleViewController", "MajorViewController", "SelectTimeViewController"})
    EXPECT_TRUE(has(screen)) << screen;
  // The bases screens build on, template or not, and what holds screens.
  for (const char* base : {"AllocDeallocViewController", "BasicViewController", "WebPageViewController",
                           "TwoColumnPicker", "ZVNavigationController", "ZVTabBarController", "ViewController"})
    EXPECT_FALSE(has(base)) << base;
  // Where each is made: by the screen that opens it, or by no source at all.
  for (const auto& screen : exploration::kScreenClasses) {
    if (screen.name == "ArticleViewController") {
      EXPECT_EQ(screen.makers, "LiteratureViewController");
    }
    if (screen.name == "ContactsViewController") {
      EXPECT_EQ(screen.makers, "");
    }
  }
}

TEST(ScreenClassesTest, EachScreenHeldOutOfReachIsAScreenClass) {
  for (const auto& [name, why] : exploration::outOfReach()) {
    EXPECT_TRUE(has(name)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
}

TEST(ExplorationTest, EachClassNeverEnteredIsNamedWithTheReasonItsMakersTell) {
  const std::vector<exploration::ScreenClass> classes = {
      {"Home", "Shell", ""},
      {"Detail", "News", "Home"},
      {"Deeper", "News", "Detail Home NewsScreens"},
      {"Orphan", "Mine", ""},
      {"Pushed", "Questions", "QuestionsScreens"},
      {"Behind", "Clinic", "Deeper PictureCell"},
      {"Faced", "Mine", "MineScreens PictureCell"},
  };
  const std::set<std::string> entered = {"Home", "Detail"};
  const std::map<std::string, std::string> outOfReach = {{"Pushed", "opened only by a push notice"}};
  const auto missed = exploration::unreached(classes, entered, outOfReach);
  std::vector<std::string> told;
  for (const auto& screen : missed) told.push_back(screen.name + " (" + screen.folder + "): " + screen.why);
  EXPECT_EQ(told, (std::vector<std::string>{
                      "Deeper (News): made by Detail, Home, entered, on a way the walks did not take (and by "
                      "NewsScreens)",
                      "Orphan (Mine): no source of the application makes one",
                      "Pushed (Questions): opened only by a push notice",
                      "Behind (Clinic): made only by Deeper, which no walk entered either (and in PictureCell)",
                      "Faced (Mine): made only in MineScreens, PictureCell, on no way the walks took",
                  }));
}

// The driver on a stand-in for doctor-app: a shell script that plays each start of a walk (and
// each replay of a fault's script) as a test case writes it.
class ExplorationRunTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  fs::path folder = sandbox.home() / "explore";
  fs::path program = sandbox.home() / "stand-in.sh";
  std::vector<std::pair<std::string, std::string>> saved;

  ExplorationRunTest() {
    // The driver sets the world of the walks for its children; this process keeps its own.
    for (const char* name : {"TZ", "DOCTOR_APP_NOW", "DOCTOR_APP_NETWORK"})
      if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
  }
  ~ExplorationRunTest() override {
    for (const char* name : {"TZ", "DOCTOR_APP_NOW", "DOCTOR_APP_NETWORK"}) ::unsetenv(name);
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
  }

  // The stand-in runs `body` with $1 the mode (--explore-as, --explore-again, --script), $2 the
  // user or the script, $4 the folder and $6 the home of a walk ($4 the home of a replay);
  // every call is logged to calls.txt in the sandbox.
  void standIn(const std::string& body) {
    std::ofstream(program) << "#!/bin/sh\necho \"$*\" >> '" << (sandbox.home() / "calls.txt").string() << "'\n"
                           << body;
    fs::permissions(program, fs::perms::owner_all);
  }
  int run(std::string& report, std::map<std::string, std::string> heldOutOfReach = exploration::outOfReach()) {
    exploration::Plan plan;
    plan.program = program.string();
    plan.seconds = 60;
    plan.folder = folder.string();
    plan.only = {"visitor"};
    plan.jobs = 1;
    plan.heldOutOfReach = std::move(heldOutOfReach);
    ::testing::internal::CaptureStdout();
    const int status = exploration::exploreAll(plan);
    report = ::testing::internal::GetCapturedStdout();
    return status;
  }
  std::vector<std::string> calls() { return linesOf(read(sandbox.home() / "calls.txt")); }
};

// A start's report: `faults` a JSON array, `cut` why the walk was cut short.
std::string reportOf(const std::string& kinds, const std::string& faults, const std::string& cut) {
  return "{\"screens\":2,\"tapped\":3,\"commands\":4,\"kinds\":[" + kinds + "],\"faults\":" + faults +
         ",\"cutShort\":\"" + cut + "\"}";
}

TEST_F(ExplorationRunTest, AWalkCutShortByItsBudgetIsAFault) {
  struct Case {
    const char* name;
    const char* firstCut;
    const char* againCut;
    int status;
  };
  const std::vector<Case> cases = {
      {"both starts walked whole", "", "", 0},
      {"the first start cut short", "the time budget was spent", "", 1},
      {"the second start cut short", "", "the time budget was spent", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    standIn("case $1 in\n"
            "--explore-as) printf 'tab 0\\ntap 详情\\n' > \"$4/$2.history\"; cp \"$4/$2.history\" \"$4/$2.walk\"\n"
            "  echo '" + reportOf("\"MineViewController\"", "[]", c.firstCut) + "' > \"$4/$2.json\" ;;\n"
            "--explore-again) printf 'network offline\\ntab 0\\n' > \"$4/$2-again.history\"\n"
            "  printf 'tab 0\\n# relaunch\\nnetwork offline\\ntab 0\\n' > \"$4/$2-again.walk\"\n"
            "  echo '" + reportOf("\"MineViewController\"", "[]", c.againCut) + "' > \"$4/$2-again.json\" ;;\n"
            "esac\n");
    std::string report;
    EXPECT_EQ(run(report), c.status) << report;
    const std::string last = linesOf(report).back();
    EXPECT_EQ(last, "explored 4 screens (1 kinds), tapped 6 controls, " + std::to_string(c.status) + " faults");
    if (c.status == 0) continue;
    EXPECT_NE(report.find("fault as visitor: cut short: the time budget was spent; what was left went unwalked"),
              std::string::npos)
        << report;
    // Where it stood when its time was spent, a script to walk there again.
    const auto script = linesOf(read(folder / "visitor-fault-1.script"));
    EXPECT_EQ(script.back(), *c.againCut ? "tab 0" : "tap 详情");
  }
}

TEST_F(ExplorationRunTest, EachUserStartsAgainOnItsHomeAndAFaultThereReplaysBothStarts) {
  // The second start warns only on the home the first start left: its fault's script holds
  // both starts, each replayed on one home.
  const std::string fault =
      "[{\"what\":\"warning: ui: kept twice\",\"commands\":2,"
      "\"walk\":[\"page 3\",\"tab 0\",\"# relaunch\",\"network offline\",\"tab 0\"]}]";
  standIn("case $1 in\n"
          "--explore-as) touch \"$6/kept\"; printf 'page 3\\ntab 0\\n' > \"$4/$2.history\"\n"
          "  echo '" + reportOf("\"MineViewController\"", "[]", "") + "' > \"$4/$2.json\" ;;\n"
          "--explore-again) test -f \"$6/kept\" || exit 3; printf 'network offline\\ntab 0\\n' > \"$4/$2-again.history\"\n"
          "  echo '" + reportOf("\"ConsultController\"", fault, "") + "' > \"$4/$2-again.json\" ;;\n"
          "--script) if grep -q 'network offline' \"$2\"; then test -f \"$4/kept\" && echo 'ui: kept twice' >&2;\n"
          "  else touch \"$4/kept\"; fi ;;\n"
          "esac\n");
  std::string report;
  EXPECT_EQ(run(report), 1) << report;
  const auto made = calls();
  ASSERT_GE(made.size(), 4u) << read(sandbox.home() / "calls.txt");
  const std::string home = (folder / "visitor-home").string();
  EXPECT_EQ(made[0], "--explore-as visitor --explore-out " + folder.string() + " --home " + home + " --explore 60");
  EXPECT_EQ(made[1], "--explore-again visitor --explore-out " + folder.string() + " --home " + home + " --explore 60");
  // The replay: the first start, then the second on the same home.
  const fs::path script = folder / "visitor-fault-1.script";
  EXPECT_EQ(made[2].substr(0, made[2].find(" --home")), "--script " + script.string() + ".1");
  EXPECT_EQ(made[3].substr(0, made[3].find(" --home")), "--script " + script.string() + ".2");
  EXPECT_EQ(made[2].substr(made[2].find(" --home")), made[3].substr(made[3].find(" --home")));
  // Met again: the short walk is the script.
  EXPECT_NE(report.find("as visitor: 2 screens (1 kinds), tapped 3 controls in 4 commands; relaunched, 2 screens (1 "
                        "kinds), tapped 3 controls in 4 commands; 1 faults"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("  walk (" + script.string() + "):\n    page 3\n    tab 0\n    # relaunch\n"), std::string::npos)
      << report;
  const auto lines = linesOf(read(script));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
            (std::vector<std::string>{"page 3", "tab 0", "# relaunch", "network offline", "tab 0"}));
  EXPECT_NE(read(script).find("# Two starts on one home"), std::string::npos);
  // Both starts' kinds count.
  EXPECT_EQ(linesOf(report).back(), "explored 4 screens (2 kinds), tapped 6 controls, 1 faults");
}

// Between the two starts the user withdraws the photo album's access in the phone's settings:
// the second start, and the second part of a replay of its fault, have it refused over the
// settings every walk has; the first start keeps its own, and the camera stays as they say.
// The second start finds the demo server on another port, as a real start may.
TEST_F(ExplorationRunTest, TheSecondStartAndItsReplayHaveThePhotoAlbumRefused) {
  sandbox.setSettings({{"DemoFailingRoutes", {"club/news"}}});
  const std::string fault =
      "[{\"what\":\"warning: ui: refused\",\"commands\":2,"
      "\"walk\":[\"page 3\",\"# relaunch\",\"network offline\"]}]";
  const fs::path replays = sandbox.home() / "replays.txt";
  standIn("case $1 in\n"
          "--explore-as) cp \"$DOCTOR_APP_SETTINGS\" \"$4/first-settings\"; printf 'page 3\\n' > \"$4/$2.history\"\n"
          "  echo '" + reportOf("\"MineViewController\"", "[]", "") + "' > \"$4/$2.json\" ;;\n"
          "--explore-again) cp \"$DOCTOR_APP_SETTINGS\" \"$4/again-settings\"\n"
          "  printf 'network offline\\n' > \"$4/$2-again.history\"\n"
          "  echo '" + reportOf("\"ConsultController\"", fault, "") + "' > \"$4/$2-again.json\" ;;\n"
          "--script) echo \"$DOCTOR_APP_SETTINGS\" >> '" + replays.string() + "'\n"
          "  if grep -q 'PhotoAlbumAccess' \"$DOCTOR_APP_SETTINGS\"; then echo 'ui: refused' >&2; fi ;;\n"
          "esac\n");
  std::string report;
  EXPECT_EQ(run(report), 1) << report;

  const base::Value first = base::parseJson(read(folder / "first-settings"));
  EXPECT_EQ(first, base::parseJson(read(sandbox.settingsPath()))) << "the first start has the walks' settings";
  const base::Value again = base::parseJson(read(folder / "again-settings"));
  ASSERT_TRUE(again.is_object()) << read(folder / "again-settings");
  EXPECT_EQ(again.value("PhotoAlbumAccess", ""), "refused");
  EXPECT_EQ(again.value("DemoTakesAnotherPort", false), true);
  EXPECT_FALSE(first.contains("DemoTakesAnotherPort"));
  EXPECT_FALSE(again.contains("CameraAccess"));
  EXPECT_EQ(again.value("DemoFailingRoutes", base::Value()), base::Value({"club/news"}));

  // The replay meets the fault again only with the second part's settings.
  const std::string secondSettings = (fs::absolute(folder) / "second-start-settings.json").string();
  EXPECT_EQ(linesOf(read(replays)), (std::vector<std::string>{sandbox.settingsPath().string(), secondSettings}));
  const fs::path script = folder / "visitor-fault-1.script";
  EXPECT_NE(report.find("  walk (" + script.string() + "):\n"), std::string::npos) << report;
  EXPECT_NE(read(script).find("DOCTOR_APP_SETTINGS=" + secondSettings + " doctor-app --script second.script"),
            std::string::npos)
      << read(script);
}

// A form a start reached and never sent is listed at the end with the starts that reached it,
// and is no fault: its sends are out of the walks' reach.
TEST_F(ExplorationRunTest, EachFormReachedAndNeverSentIsListedWithTheStartsThatReachedIt) {
  const std::string unsent = "{\"form\":\"CustomReportViewController|QuestionViewController|其他理由\",\"walk\":[]}";
  auto withUnsent = [&](const std::string& report) { return report.substr(0, report.size() - 1) + ",\"unsent\":[" + unsent + "]}"; };
  standIn("case $1 in\n"
          "--explore-as) echo '" + withUnsent(reportOf("\"MineViewController\"", "[]", "")) + "' > \"$4/$2.json\" ;;\n"
          "--explore-again) echo '" + withUnsent(reportOf("\"MineViewController\"", "[]", "")) +
          "' > \"$4/$2-again.json\" ;;\n"
          "esac\n");
  std::string report;
  EXPECT_EQ(run(report), 0) << report;
  EXPECT_NE(report.find("reached and never sent, 1 forms:\n"
                        "  CustomReportViewController|QuestionViewController|其他理由 (as visitor visitor relaunched)\n"),
            std::string::npos)
      << report;
}

// Each form reached and never sent is listed with why, as the first start that reached it
// tells it: what became of each of its fills that did not go out.
TEST_F(ExplorationRunTest, EachFormReachedAndNeverSentIsListedWithWhy) {
  const std::string why = "nothing went out; as it stands, its sample: refused in words: \\\"请输入20~200个字\\\"";
  const std::string unsent =
      "{\"form\":\"PersonalProfileController|ProfileViewController|个人简介\",\"walk\":[],\"why\":\"" + why + "\"}";
  auto withUnsent = [&](const std::string& report) {
    return report.substr(0, report.size() - 1) + ",\"unsent\":[" + unsent + "]}";
  };
  standIn("case $1 in\n"
          "--explore-as) echo '" + withUnsent(reportOf("\"MineViewController\"", "[]", "")) + "' > \"$4/$2.json\" ;;\n"
          "--explore-again) echo '" + reportOf("\"MineViewController\"", "[]", "") + "' > \"$4/$2-again.json\" ;;\n"
          "esac\n");
  std::string report;
  EXPECT_EQ(run(report), 0) << report;
  EXPECT_NE(report.find("reached and never sent, 1 forms:\n"
                        "  PersonalProfileController|ProfileViewController|个人简介 (as visitor): nothing went out; as "
                        "it stands, its sample: refused in words: \"请输入20~200个字\"\n"),
            std::string::npos)
      << report;
}

// A form of which the service took a fill, the others never tried, was sent: it is listed apart,
// sent in part, never among the forms never sent; the forms some walk sent are counted.
TEST_F(ExplorationRunTest, AFormTakenInPartIsListedApartFromThoseNeverSent) {
  const std::string why = "as it stands: refused in words: \\\"请填写举报理由\\\"; its sample: never tried: the walk did not "
                          "come back to the form for it";
  const std::string entries =
      "{\"form\":\"CustomReportViewController|QuestionAreaInfoViewController|举报\",\"walk\":[],\"why\":\"" + why +
      "\",\"taken\":true}],\"sent\":[\"SearchController|tab|搜索\"";
  auto withEntries = [&](const std::string& report) {
    return report.substr(0, report.size() - 1) + ",\"unsent\":[" + entries + "]}";
  };
  standIn("case $1 in\n"
          "--explore-as) echo '" + withEntries(reportOf("\"MineViewController\"", "[]", "")) + "' > \"$4/$2.json\" ;;\n"
          "--explore-again) echo '" + reportOf("\"MineViewController\"", "[]", "") + "' > \"$4/$2-again.json\" ;;\n"
          "esac\n");
  std::string report;
  EXPECT_EQ(run(report), 0) << report;
  EXPECT_NE(report.find("sent, 1 forms\n"
                        "sent in part, 1 forms:\n"
                        "  CustomReportViewController|QuestionAreaInfoViewController|举报 (as visitor): as it stands: "
                        "refused in words: \"请填写举报理由\"; its sample: never tried: the walk did not come back to the "
                        "form for it\n"
                        "reached and never sent, 0 forms:\n"),
            std::string::npos)
      << report;
}

// Each form counts once, by the best a start made of it: one start sent it, another reached it
// and sent nothing (a visitor's comment box, refused for want of a log-in), and it is sent; one
// start sent it in part, another not at all, and it is sent in part.
TEST_F(ExplorationRunTest, EachFormCountsOnceByTheBestAStartMadeOfIt) {
  const std::string first =
      "\"unsent\":[{\"form\":\"Part|List|举报\",\"walk\":[],\"why\":\"its sample: never tried\",\"taken\":true},"
      "{\"form\":\"Never|List|写\",\"walk\":[],\"why\":\"refused\"}],\"sent\":[\"Sent|List|评论\"]";
  const std::string again =
      "\"unsent\":[{\"form\":\"Sent|List|评论\",\"walk\":[],\"why\":\"refused in words: 请先登录\"},"
      "{\"form\":\"Part|List|举报\",\"walk\":[],\"why\":\"refused\"}],\"sent\":[]";
  auto with = [](const std::string& report, const std::string& entries) {
    return report.substr(0, report.size() - 1) + "," + entries + "}";
  };
  standIn("case $1 in\n"
          "--explore-as) echo '" + with(reportOf("\"MineViewController\"", "[]", ""), first) + "' > \"$4/$2.json\" ;;\n"
          "--explore-again) echo '" + with(reportOf("\"MineViewController\"", "[]", ""), again) +
          "' > \"$4/$2-again.json\" ;;\n"
          "esac\n");
  std::string report;
  EXPECT_EQ(run(report), 0) << report;
  EXPECT_NE(report.find("sent, 1 forms\n"
                        "sent in part, 1 forms:\n"
                        "  Part|List|举报 (as visitor): its sample: never tried\n"
                        "reached and never sent, 1 forms:\n"
                        "  Never|List|写 (as visitor): refused\n"),
            std::string::npos)
      << report;
}

TEST_F(ExplorationRunTest, AScreenHeldOutOfReachThatAWalkEntersIsAFault) {
  const std::string held = "MineViewController";
  standIn("case $1 in\n"
          "--explore-as) echo '" + reportOf("\"" + held + "\"", "[]", "") + "' > \"$4/$2.json\" ;;\n"
          "--explore-again) echo '" + reportOf("\"" + held + "\"", "[]", "") + "' > \"$4/$2-again.json\" ;;\n"
          "esac\n");
  std::string report;
  EXPECT_EQ(run(report, {{held, "a state the demo never holds"}}), 1) << report;
  EXPECT_NE(report.find("fault: " + held + " was entered, though the explorer holds it out of reach"),
            std::string::npos)
      << report;
  EXPECT_EQ(read(folder / "unreached.txt").find(held + " ("), std::string::npos);
}

// The second start in one process: each tab's first screen from what it keeps, offline, then
// online with its list pulled; the walks of its faults begin with the way to the relaunch.
struct FirstScreen : ui::ViewController {};
struct OtherFirstScreen : ui::ViewController {};

class RelaunchTest : public explorer_test::WalkTest {
 protected:
  ~RelaunchTest() override { base::Reachability::shared().setOverride(std::nullopt); }

  // The way to the relaunch of the walks below.
  const std::vector<std::string> wayToRelaunch = {"page 3", "tab 0", exploration::kRelaunch};

  // A tab shell of one tab, whose first screen is returned to be filled.
  std::shared_ptr<FirstScreen> hostOneTab() {
    auto first = std::make_shared<FirstScreen>();
    first->view()->setBackgroundColor(ui::Color::whiteColor());
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({ui::NavigationController::create(first)});
    app.host(tabs);
    return first;
  }
};

TEST_F(RelaunchTest, EachTabsFirstScreenIsWalkedOfflineThenOnlineAfterTheWayToTheRelaunch) {
  auto first = std::make_shared<FirstScreen>();
  auto other = std::make_shared<OtherFirstScreen>();
  for (auto* screen : {static_cast<ui::ViewController*>(first.get()), static_cast<ui::ViewController*>(other.get())})
    screen->view()->setBackgroundColor(ui::Color::whiteColor());
  // The second tab's list shows its kept copy; the page its footer brings repeats its last row.
  auto rows = std::make_shared<explorer_test::TextRows>();
  for (int i = 1; i <= 20; ++i) rows->rows.push_back("第" + std::to_string(i) + "行");
  auto table = ui::TableView::create(other->view()->bounds());
  table->setDataSource(rows);
  std::weak_ptr<ui::TableView> weak = table;
  table->setRefreshFooter(ui::RefreshFooter::create([weak, rows] {
    auto list = weak.lock();
    if (!list) return;
    if (rows->rows.size() == 20) rows->rows.insert(rows->rows.end(), {"第20行", "第21行"});
    list->reloadData();
    list->refreshFooter()->endRefreshingWithNoMoreData();
  }));
  int pulls = 0;
  // A refresh ends once its reply has come, after the pull.
  table->setRefreshHeader(ui::RefreshHeader::create([weak, &pulls] {
    ++pulls;
    base::RunLoop::main().post([weak] {
      if (auto list = weak.lock()) list->refreshHeader()->endRefreshing();
    });
  }));
  other->view()->addSubview(table);
  auto tabs = ui::TabBarController::create();
  tabs->setViewControllers({ui::NavigationController::create(first), ui::NavigationController::create(other)});
  app.host(tabs);

  Explorer::Options options;
  options.historyFile = (sandbox.home() / "again.history").string();
  const std::vector<std::string> before = {"page 3", "tab 0", "tab 1", exploration::kRelaunch};
  Explorer offline(console, options);
  offline.revisitTabs(before, false);
  Explorer online(console, options);
  online.revisitTabs(before, true);

  for (const auto* pass : {&offline, &online}) {
    EXPECT_EQ(pass->kinds(), (std::set<std::string>{"FirstScreen", "OtherFirstScreen"}));
    EXPECT_EQ(pass->cutShort(), "");
  }
  const auto history = linesOf(read(sandbox.home() / "again.history"));
  ASSERT_GE(history.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(history.begin(), history.begin() + 3),
            (std::vector<std::string>{"network offline", "tab 0", "tab 1"}));
  const auto wifi = std::find(history.begin(), history.end(), "network wifi");
  ASSERT_NE(wifi, history.end());
  EXPECT_EQ(std::vector<std::string>(wifi + 1, wifi + 3), (std::vector<std::string>{"tab 0", "tab 1"}));
  EXPECT_GE(pulls, 1);
  // The page that repeats the kept row came offline; online the list is one load.
  ASSERT_EQ(offline.faults().size(), 1u);
  EXPECT_EQ(online.faults().size(), 0u);
  const auto& found = offline.faults()[0];
  EXPECT_EQ(found.what, "a list shows the same row twice on OtherFirstScreen: \"第20行\" (rows 19 and 20)");
  ASSERT_GE(found.walk.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(found.walk.begin(), found.walk.begin() + 6),
            (std::vector<std::string>{"page 3", "tab 0", "tab 1", "# relaunch", "network offline", "tab 1"}));
}

// A list whose reload fails shows the network's failure in a placeholder: offline, that is the
// application's due answer, and the placeholder the offline pass left stands when the network
// comes back; a reload that fails online is a fault.
TEST_F(RelaunchTest, ANetworkFailureIsAFaultOnlyWhenTheNetworkIsUp) {
  auto first = hostOneTab();
  std::shared_ptr<ui::Label> placeholder;
  auto reload = ui::Button::create(ui::Button::Type::Custom, {20, 100, 200, 40});
  reload->setTitle("刷新");
  reload->addAction(
      [&](ui::Control&) {
        if (placeholder) placeholder->removeFromSuperview();
        placeholder = ui::Label::create({0, 200, 375, 44});
        placeholder->setText("网络出错，请重新加载! (C-1009)");
        first->view()->addSubview(placeholder);
      },
      ui::Control::TouchUpInside);
  first->view()->addSubview(reload);

  Explorer offline(console, Explorer::Options{});
  offline.revisitTabs(wayToRelaunch, false);
  ASSERT_TRUE(placeholder) << "the offline pass reloaded the list";
  Explorer online(console, Explorer::Options{});
  online.revisitTabs(wayToRelaunch, true);

  EXPECT_EQ(offline.faults().size(), 0u) << offline.faults().front().what;
  ASSERT_EQ(online.faults().size(), 1u);
  EXPECT_EQ(online.faults()[0].what,
            "a network failure with the network up: \"网络出错，请重新加载! (C-1009)\" (Label) on FirstScreen");
  EXPECT_EQ(online.faults()[0].walk,
            (std::vector<std::string>{"page 3", "tab 0", "# relaunch", "network wifi", "tab 0", "tap 刷新"}));
}

// Offline every send fails alike: the offline pass sends a form with its sample alone, and the
// pass online after it sends it as it stands, blank, unseen, long and with its sample.
TEST_F(RelaunchTest, OfflineAFormGoesWithItsSampleAlone) {
  auto first = hostOneTab();
  auto words = ui::TextField::create({20, 250, 300, 40});
  words->setPlaceholder("请输入病情描述");
  first->view()->addSubview(words);
  std::vector<std::string> saved;
  auto save = ui::Button::create(ui::Button::Type::Custom, {20, 100, 200, 40});
  save->setTitle("保存");
  save->addAction([&](ui::Control&) { saved.push_back(words->text()); }, ui::Control::TouchUpInside);
  first->view()->addSubview(save);

  Explorer offline(console, Explorer::Options{});
  offline.revisitTabs(wayToRelaunch, false);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.front(), "糖尿病");
  EXPECT_EQ(std::count_if(saved.begin(), saved.end(), [](const std::string& text) { return text.size() > 100; }), 0)
      << "no long text offline";
  saved.clear();
  words->setText("");  // as the start would leave it
  Explorer online(console, Explorer::Options{});
  online.revisitTabs(wayToRelaunch, true);
  ASSERT_GE(saved.size(), 6u);
  EXPECT_EQ(saved[0], "");
  EXPECT_EQ(saved[1], "  ");
  EXPECT_EQ(saved[2], "\u3000\u200B\uFEFF");
  EXPECT_TRUE(exploration::showsNothing(saved[3])) << "drawn blanks";
  EXPECT_EQ(saved[4].size(), 15000u) << "5,000 Chinese characters";
  EXPECT_EQ(saved[5], "糖尿病");
}

// The second start enters the screens beyond the lists its first screens open without walking
// them: one that offers no back and no close (a picture shown full screen, which a tap on the
// picture puts away) is left by touching what it shows.
struct PostsScreen : ui::ViewController {};
struct PostScreen : ui::ViewController {};
struct PictureScreen : ui::ViewController {};

TEST_F(RelaunchTest, AScreenBeyondTheWalksWithNoWayBackIsLeftByWhatItShows) {
  // A screen with one button, which does `action`.
  auto withButton = [](const std::shared_ptr<ui::ViewController>& screen, const std::string& title,
                       std::function<void()> action) {
    screen->view()->setBackgroundColor(ui::Color::whiteColor());
    auto button = ui::Button::create(ui::Button::Type::Custom, {20, 100, 200, 40});
    button->setAccessibilityLabel(title);
    button->addAction([action = std::move(action)](ui::Control&) { action(); }, ui::Control::TouchUpInside);
    screen->view()->addSubview(button);
  };
  auto first = std::make_shared<FirstScreen>();
  auto navigation = ui::NavigationController::create(first);
  int closed = 0;
  withButton(first, "医圈", [&] {
    auto posts = std::make_shared<PostsScreen>();
    withButton(posts, "帖子", [&] {
      auto post = std::make_shared<PostScreen>();
      withButton(post, "小图", [&, weak = std::weak_ptr<PostScreen>(post)] {
        auto picture = std::make_shared<PictureScreen>();
        withButton(picture, "大图", [&, shown = std::weak_ptr<PictureScreen>(picture)] {
          ++closed;
          if (auto self = shown.lock()) self->dismissViewControllerAnimated(false);
        });
        if (auto self = weak.lock()) self->presentViewController(picture, false);
      });
      navigation->pushViewController(post, false);
    });
    navigation->pushViewController(posts, false);
  });
  auto tabs = ui::TabBarController::create();
  tabs->setViewControllers({navigation});
  app.host(tabs);

  Explorer online(console, Explorer::Options{});
  online.revisitTabs({"page 3", "tab 0", exploration::kRelaunch}, true);

  EXPECT_EQ(online.faults().size(), 0u) << (online.faults().empty() ? "" : online.faults()[0].what);
  EXPECT_EQ(online.cutShort(), "");
  EXPECT_EQ(online.kinds(), (std::set<std::string>{"FirstScreen", "PostsScreen", "PostScreen"}))
      << "the picture is entered, not walked";
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ui::automation::topViewController(), first);
}

// A touched push notice opens its screen, walked as a tap's would be and left; the walks of its
// faults begin with the way in and the notice.
struct NoticedScreen : ui::ViewController {};

class NoticeDelegate : public ui::ApplicationDelegate {
 public:
  std::weak_ptr<ui::NavigationController> navigation;
  std::vector<std::string> notices;
  // The screen's first load refused in an alert over it, as a visitor's is.
  bool refused = false;
  void didReceiveRemoteNotification(ui::Application&, const base::Value& payload) override {
    notices.push_back(base::stringMember(payload, "t"));
    auto screen = std::make_shared<NoticedScreen>();
    screen->view()->setBackgroundColor(ui::Color::whiteColor());
    auto button = ui::Button::create(ui::Button::Type::Custom, {20, 80, 200, 40});
    button->setTitle("查看");
    button->addAction([](ui::Control&) { base::logWarning() << "image: no picture named \"notice\" in the bundle"; },
                      ui::Control::TouchUpInside);
    screen->view()->addSubview(button);
    if (auto shown = navigation.lock()) shown->pushViewController(screen, false);
    if (refused) ui::AlertView::create("提示", "请先登录", {}, "确定")->show();
  }
};

// The application launched with `delegate`, its first screen hosted: the screen.
std::shared_ptr<FirstScreen> launchWith(testing_support::AppHarness& app,
                                        const std::shared_ptr<NoticeDelegate>& delegate) {
  EXPECT_TRUE(app.launch(delegate));
  auto home = std::make_shared<FirstScreen>();
  home->view()->setBackgroundColor(ui::Color::whiteColor());
  auto navigation = ui::NavigationController::create(home);
  delegate->navigation = navigation;
  app.host(navigation);
  return home;
}

TEST_F(RelaunchTest, ANoticeOpensAScreenThatIsWalkedAndLeftAfterTheWayIn) {
  auto delegate = std::make_shared<NoticeDelegate>();
  const auto home = launchWith(app, delegate);

  Explorer explorer(console, Explorer::Options{});
  explorer.exploreNotice("t=2");

  EXPECT_EQ(delegate->notices, std::vector<std::string>{"2"});
  EXPECT_EQ(explorer.kinds(), std::set<std::string>{"NoticedScreen"});
  EXPECT_EQ(ui::automation::topViewController(), home) << "the notice's screen was left";
  ASSERT_EQ(explorer.faults().size(), 1u);
  EXPECT_EQ(explorer.faults()[0].what, "warning: image: no picture named \"notice\" in the bundle");
  EXPECT_EQ(explorer.faults()[0].walk,
            (std::vector<std::string>{"page 3", "tap 进入Calyra >>", "tap 随便看看", "notice t=2", "tap 查看"}));
}

// A notice's screen whose load is refused in an alert as it opens is the screen the notice
// opened all the same: the alert is its, answered in its walk, and the screen left after it;
// the screen it was opened over is never walked as the notice's.
TEST_F(RelaunchTest, ANoticesScreenRefusedInAnAlertIsWalkedAndLeftAsAnyOther) {
  auto delegate = std::make_shared<NoticeDelegate>();
  delegate->refused = true;
  const auto home = launchWith(app, delegate);

  Explorer explorer(console, Explorer::Options{});
  explorer.exploreNotice("t=1");

  EXPECT_EQ(explorer.kinds(), std::set<std::string>{"NoticedScreen"});
  EXPECT_EQ(ui::automation::topViewController(), home) << "the notice's screen was left";
  EXPECT_EQ(ui::Application::shared().standingAlertCount(), 0u);
  ASSERT_EQ(explorer.faults().size(), 1u);
  EXPECT_EQ(explorer.faults()[0].what, "warning: image: no picture named \"notice\" in the bundle");
  EXPECT_EQ(explorer.faults()[0].walk,
            (std::vector<std::string>{"page 3", "tap 进入Calyra >>", "tap 随便看看", "notice t=1", "tap 查看"}));
}

}  // namespace
