// A power cut at any step of an ordinary walk (base/PowerCut.h): the first start, the log-in, a text and a picture
// sent to a patient, a guide downloaded, a setting changed, the log-out. The next start shows only
// what the application showed before or after the step: what it said kept (the doctor signed in,
// a message sent, "下载完成", a setting saved, the log-in screen after a log-out) is there after a
// cut at any later step; no record names a file that is not there whole; no secret or record of
// the session comes back after the log-in screen showed. The last two are the faults pass's own
// oracles (apps/doctor-app/faults/FaultsOracles.h), which the pass asks after each of its power cuts.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Account/AccountSession.h"
#include "Account/DoctorInfo.h"
#include "Literature/LiteratureScreens.h"
#include "References/ClinicGuideModel.h"
#include "References/GuideTaskSetUp.h"
#include "RelaunchFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "base/UserDefaults.h"
#include "faults/FaultsOracles.h"
#include "net/HttpClient.h"
#include "services/im/Message.h"
#include "services/im/Store.h"
#include "support/ManualClockScope.h"
#include "support/OutsideFolder.h"
#include "ui/ProgressHUD.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
namespace durable = base::durable;
using services::im::Message;
using services::im::MessageBody;

constexpr const char* kDownloadRoute = "shouce/index.interface.php?c=download&a=download";
constexpr const char* kPatient = "uid_2";
constexpr const char* kText = "下周一上午来复诊";
constexpr const char* kSetting = "walk.sound";
const std::string kPicture = "\xff\xd8 a picture \xff\xd9";
const std::string kDocument = "%PDF-1.4\n" + std::string(20000, 'g') + "\n%%EOF\n";

class PowerCutWalkTest : public RelaunchTest {
 protected:
  // Timers and the interface's moves come at once: a start on each home a cut leaves costs what
  // its own work costs.
  testing_support::ManualClockScope clock{1741915800};

  // The last step before each thing the walk was told or shown.
  struct Told {
    int started = 0, signedIn = 0, textSent = 0, pictureSent = 0, guideDone = 0, settingSaved = 0, logOutTapped = 0,
        logInShown = 0;
  };

  PowerCutWalkTest() {
    EXPECT_FALSE(hub->createAccount(kPatient, std::string("pw-") + kPatient));
    server.on(kDownloadRoute, testing_support::FakeReply::text(kDocument, "application/pdf"));
    server.on("club/doctorApp.interface.php?command=msgList",
              testing_support::FakeReply::json({{"code", 0}, {"data", {{"title", "系统通知"}, {"msgTotal", 0}}}}));
  }

  void endProcess() { client->applicationWillTerminate(); }

  void settle() { ASSERT_TRUE(harness->settle()); }

  void send(const std::shared_ptr<Message>& message) {
    bool done = false;
    services::im::Client::shared()->asyncSendMessage(message, nullptr,
                                                     [&](const std::shared_ptr<Message>&, auto error) {
                                                       EXPECT_FALSE(error.has_value());
                                                       done = true;
                                                     });
    ASSERT_TRUE(harness->runUntil([&] { return done; }));
  }

  static int lastStep(const durable::PowerCut& power) {
    const auto steps = power.steps();
    return steps.empty() ? 0 : steps.back().number;
  }

  // The walk, watched from the first log-in on; what it was told, by step.
  Told walk(durable::PowerCut& power, std::shared_ptr<ClinicGuideModel>& guide) {
    Told told;
    answerLogin(doctor("10086", "13800000000"));
    startAgain();
    EXPECT_TRUE(harness->runUntil([&] { return harness->shows("登录"); }));
    settle();
    told.started = lastStep(power);
    logIn("13800000000");
    EXPECT_TRUE(harness->runUntil([&] { return client->rememberedUsername() == "im_10086"; }));
    settle();
    told.signedIn = lastStep(power);
    send(Message::create(kPatient, {MessageBody::makeText(kText)}));
    told.textSent = lastStep(power);
    const fs::path picture = base::paths::tmp() / "photo.jpg";
    EXPECT_TRUE(base::files::writeAtomically(picture, kPicture));
    send(Message::create(kPatient, {MessageBody::makeImage(picture.string(), {64, 48}, 0.6, "photo.jpg",
                                                           picture.string())}));
    told.pictureSent = lastStep(power);
    guide = std::make_shared<ClinicGuideModel>();
    guide->id = "8";
    guide->title = "中国高血压防治指南";
    GuideTaskSetUp::prepare(*guide, "10086");
    guide->start(*LiteratureScreens::downloadManager());
    EXPECT_TRUE(harness->runUntil([&] { return guide->state() != ClinicGuideModel::Downloading; }));
    EXPECT_EQ(guide->state(), ClinicGuideModel::Done);
    told.guideDone = lastStep(power);
    auto& defaults = base::UserDefaults::standard();
    defaults.setBool(true, kSetting);
    EXPECT_TRUE(defaults.synchronize());
    told.settingSaved = lastStep(power);
    told.logOutTapped = lastStep(power);
    bool ended = false;
    EXPECT_TRUE(AccountSession::logOut([&] {
      ended = true;
      told.logInShown = lastStep(power);
    }));
    EXPECT_TRUE(harness->runUntil([&] { return ended; }));
    settle();
    return told;
  }

  // Whether the chat store of the doctor's IM account holds the text and the picture.
  static std::pair<bool, bool> messagesKept() {
    auto store = services::im::Store::open("im_10086");
    if (!store) return {false, false};
    bool text = false, picture = false;
    for (const auto& message : store->messages(kPatient, INT64_MAX, 100)) {
      const auto& body = message.bodies.at(0);
      if (body.text == kText) text = true;
      if (body.hasAttachment()) picture = true;
    }
    return {text, picture};
  }

  // The walk, then a start on the home each cut after one of its steps in (`from`, `to`] leaves
  // (the walk's stages share the cuts between them, each a suite of its own).
  void cutDuring(int Told::*from, int Told::*to) {
    base::durable::disarm();
    std::optional<durable::PowerCut> power(std::in_place);
    std::shared_ptr<ClinicGuideModel> guide;
    Told told = walk(*power, guide);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const int first = from ? told.*from : -1, last = to ? told.*to : INT_MAX;
    const std::string address = guide->downloadurl;
    const testing_support::OutsideFolder outside(sandbox);
    std::vector<std::pair<int, fs::path>> cuts;
    // Each change of the stage, and its end: what it showed last, as a cut right after leaves it.
    std::vector<int> numbers;
    for (const int number : power->changes())
      if (number > first && number <= last) numbers.push_back(number);
    if (to && (numbers.empty() || numbers.back() != last)) numbers.push_back(last);
    for (const int number : numbers) {
      cuts.emplace_back(number, outside.path / std::to_string(number));
      ASSERT_TRUE(power->writeHomeAfter(number, cuts.back().second));
    }
    ASSERT_FALSE(cuts.empty());
    power.reset();
    base::durable::disarm();
    guide.reset();
    endProcess();

    for (const auto& [number, home] : cuts) {
      SCOPED_TRACE("a cut after step " + std::to_string(number));
      base::paths::setHome(home);
      startAgain();
      ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot() || harness->shows("登录"); }));
      settle();
      const bool signedIn = shellIsRoot();
      if (number >= told.signedIn && number < told.logOutTapped) {
        EXPECT_TRUE(signedIn) << "he was signed in";
      }
      if (number >= told.logInShown) {
        EXPECT_FALSE(signedIn) << "the session came back after the log-in screen";
      }
      if (!signedIn && number >= told.signedIn) {
        EXPECT_EQ(exploration::sessionLeft(home, {"demo1234", "pw-im_10086"}, {}), std::vector<std::string>{})
            << "the ended session";
      }
      const auto [text, picture] = messagesKept();
      if (number >= told.textSent) {
        EXPECT_TRUE(text) << "the text the chat showed sent";
      }
      if (number >= told.pictureSent) {
        EXPECT_TRUE(picture) << "the picture the chat showed sent";
      }
      const auto record = LiteratureScreens::downloadRecord(address, "10086");
      const bool done = record && base::intValue(base::member(*record, "state")) == ClinicGuideModel::Done;
      if (number >= told.guideDone) {
        EXPECT_TRUE(done) << "the guide said 下载完成";
      }
      // A picture the chat keeps, a guide said done: every file a record names is there whole.
      EXPECT_EQ(exploration::recordsNamingMissingFiles(home), std::vector<std::string>{});
      if (number >= told.settingSaved) {
        EXPECT_TRUE(base::UserDefaults::standard().boolForKey(kSetting)) << "the setting saved";
      }
      // A store is the one before or after the cut: the start takes none for damaged.
      for (const auto& entry : fs::recursive_directory_iterator(home))
        EXPECT_EQ(entry.path().filename().string().find("#corrupt-"), std::string::npos) << entry.path();
      endProcess();
    }
    base::paths::setHome(sandbox.home());
  }
};

// Each stage of the walk is a suite of its own, so that their starts run side by side.
using PowerCutDuringTheFirstStartTest = PowerCutWalkTest;
using PowerCutDuringTheLogInTest = PowerCutWalkTest;
using PowerCutDuringTheChatTest = PowerCutWalkTest;
using PowerCutDuringTheGuideAndTheSettingTest = PowerCutWalkTest;
using PowerCutDuringTheLogOutTest = PowerCutWalkTest;

TEST_F(PowerCutDuringTheFirstStartTest, TheNextStartShowsWhatTheWalkShowedBeforeOrAfterTheStepCut) {
  cutDuring(nullptr, &Told::started);
}

TEST_F(PowerCutDuringTheLogInTest, TheNextStartShowsWhatTheWalkShowedBeforeOrAfterTheStepCut) {
  cutDuring(&Told::started, &Told::signedIn);
}

TEST_F(PowerCutDuringTheChatTest, TheNextStartShowsWhatTheWalkShowedBeforeOrAfterTheStepCut) {
  cutDuring(&Told::signedIn, &Told::pictureSent);
}

TEST_F(PowerCutDuringTheGuideAndTheSettingTest, TheNextStartShowsWhatTheWalkShowedBeforeOrAfterTheStepCut) {
  cutDuring(&Told::pictureSent, &Told::settingSaved);
}

TEST_F(PowerCutDuringTheLogOutTest, TheNextStartShowsWhatTheWalkShowedBeforeOrAfterTheStepCut) {
  cutDuring(&Told::settingSaved, nullptr);
}

}  // namespace
}  // namespace shell_test
