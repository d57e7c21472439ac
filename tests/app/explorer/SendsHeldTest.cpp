// The faults pass counts what the service holds of each send its walk makes, in the list that kind
// of send joins, read on the demo's disk through the demo's own reading: a send the service took
// once is one entry more than before its tap, and one it took twice is a fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tool/RSAEncryptor.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Value.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoChats.h"
#include "demo/DemoCircle.h"
#include "demo/DemoClinic.h"
#include "demo/DemoContacts.h"
#include "demo/DemoPatients.h"
#include "demo/DemoQuestions.h"
#include "demo/DemoReferences.h"
#include "demo/DemoSession.h"
#include "demo/DemoSign.h"
#include "demo/DemoStore.h"
#include "faults/FaultsOracles.h"
#include "faults/WriteFaultsInternal.h"
#include "services/im/LoopbackHub.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace sends_held_test {
namespace {

namespace fs = std::filesystem;
using base::Value;
using namespace exploration;
using namespace exploration::write_faults;

constexpr const char* kRoot = "http://127.0.0.1:4711/";
constexpr const char* kDoctor = DemoChats::kDoctorPid;
constexpr const char* kApiKey = "sends-held-key";

const fs::path& demoFolder() {
  static const fs::path folder = base::Bundle::main().resourcePath() / "demo";
  return folder;
}
Value seed(const char* file) {
  return Value::parse(base::files::read(demoFolder() / file).value_or("{}"), nullptr, false);
}

// The demo's pieces that keep the walk's sends, on the disk of a home, as the service runs them.
struct Service {
  std::shared_ptr<DemoStore> store;
  std::shared_ptr<DemoAccounts> accounts;
  DemoReferences references;
  DemoCircle circle;
  DemoQuestions questions;
  DemoClinic clinic;
  DemoPatients patients;

  explicit Service(const fs::path& home)
      : store(std::make_shared<DemoStore>(home / DemoStore::kFileName, kRoot)),
        accounts(DemoAccounts::create(
            store, base::files::read(demoFolder() / "demo-only-rsa-private.pem").value_or(""),
            {{"realname", "王示例"}, {"job", "主治医师"}, {"hospital", "示例市第一人民医院"}, {"subject2", "心血管内科"}},
            services::im::LoopbackHub::create())),
        references(demoFolder(), kRoot, store, accounts),
        circle(store, accounts, std::make_shared<DemoContacts>(store), [] { return seed(DemoCircle::kPostsFile); },
               [] { return seed(DemoCircle::kNoticesFile); }, kRoot),
        questions(base::Date(1741915800), kRoot, kApiKey, DemoSession(accounts), store),
        clinic(store),
        patients(kRoot, store) {
    accounts->loginReply({{"phone", DemoAccounts::kPhone},
                          {"password", RSAEncryptor::encryptString(DemoAccounts::kPassword).value_or("")}});
  }

  // The first comment of another doctor's on the guide, his own first: what a reply answers.
  std::string colleaguesGuideComment() {
    references.commentReply(
        {{"userid", kColleague}, {"themeid", kGuideId}, {"content", kColleagueComment}, {"pid", "0"}});
    for (const auto& comment : references.commentListReply({{"themeid", kGuideId}})["list"])
      if (base::stringMember(comment, "content") == kColleagueComment) return base::stringMember(comment, "id");
    return "";
  }
  Value answer(const std::string& question, const std::string& text) {
    net::form::Pairs parameters = {{"userid", kDoctor}, {"id", question}, {"tag", "1"}, {"suggest", text}};
    parameters.emplace_back("sign", DemoSign::md5(std::string(kDoctor) + question + "1" + kApiKey));
    return questions.changed(&DemoQuestions::replySaveReply, parameters);
  }
};

// How the service takes a send of each kind the walk makes, the `n`th of the same words: through
// the routes its phone's request reaches.
struct Taking {
  std::string kind;
  std::function<Value(Service& service, const std::string& text, int n)> take;
};
const std::vector<Taking>& takings() {
  static const std::vector<Taking> all = {
      {"a comment on a guide",
       [](Service& s, const std::string& text, int) {
         return s.references.commentReply({{"userid", kDoctor}, {"themeid", "8"}, {"content", text}, {"pid", "0"}});
       }},
      {"a reply to a comment on a guide",
       [](Service& s, const std::string& text, int) {
         return s.references.commentReply({{"userid", kDoctor},
                                           {"themeid", "8"},
                                           {"content", text},
                                           {"pid", s.colleaguesGuideComment()},
                                           {"toUserid", kColleague}});
       }},
      {"a comment on a circle post",
       [](Service& s, const std::string& text, int) {
         return s.circle.commentReply({{"userid", kDoctor}, {"dynamicid", "123"}, {"content", text}});
       }},
      {"a reply on a circle comment",
       [](Service& s, const std::string& text, int) {
         return s.circle.commentReply({{"userid", kDoctor}, {"dynamicid", "123"}, {"content", text}, {"touserid", "10004"}});
       }},
      // A question is answered once: the same words twice are two questions' answers.
      {"an answer in the question area",
       [](Service& s, const std::string& text, int n) { return s.answer(n == 1 ? "3002" : "2001", text); }},
      {"the clinic's stop notice",
       [](Service& s, const std::string& text, int) {
         return s.clinic.changed(&DemoClinic::addStopReply,
                                 {{"userid", kDoctor}, {"starttime", "2027-01-05"}, {"endtime", "2027-01-07"}, {"reason", text}});
       }},
      {"a patient's record",
       [](Service& s, const std::string& text, int) {
         return s.patients.reply("treatmentSave",
                                 {{"uid", "501"}, {"sickname", "高血压2级"}, {"content", text}, {"did", kDoctor}});
       }},
      {"a course entry",
       [](Service& s, const std::string& text, int) {
         return s.patients.reply("treatDetailEdit", {{"treatmentid", "9001"}, {"content", text}, {"did", kDoctor}});
       }},
      {"the anonymous post",
       [](Service& s, const std::string& text, int) {
         return s.circle.addReply({{"userid", kDoctor}, {"type", "2"}, {"content", text}}, {});
       }},
  };
  return all;
}

// Each send of the walk, by its kind and text: those of sendKinds() and the post's words.
std::vector<std::pair<std::string, std::string>> walksSends() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& kind : sendKinds()) out.emplace_back(kind.stage, kind.text);
  out.emplace_back("the anonymous post", kDraft);
  return out;
}

struct SendsHeldTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock{1741915800};
};

TEST_F(SendsHeldTest, ASendTheServiceTookTwiceIsAFaultOfEveryKindAndOnceIsNone) {
  for (const auto& [sendKind, text] : walksSends()) {
    const auto& kind = sendKind;  // a lambda takes a reference, not a binding
    SCOPED_TRACE(kind);
    const auto taking = std::find_if(takings().begin(), takings().end(), [&](const Taking& t) { return t.kind == kind; });
    ASSERT_NE(taking, takings().end()) << "no way for the service to take it here";
    fs::remove(sandbox.home() / DemoStore::kFileName);
    int before = 0;
    {
      Service service(sandbox.home());
      before = sendsHeld(sandbox.home())[text];
      const Value taken = taking->take(service, text, 1);
      ASSERT_EQ(base::intValue(base::member(taken, "code")), 0) << taken.dump();
    }
    const int once = sendsHeld(sandbox.home())[text];
    EXPECT_EQ(once, before + 1) << "the send the service took is one entry more in its list";
    WriteOutcome outcome;
    outcome.sentTwice = sentTwice({{kind, text, before, once, once}});
    EXPECT_TRUE(writeFaults(outcome).empty()) << "a send the service took once is no fault";
    {
      Service service(sandbox.home());
      const Value taken = taking->take(service, text, 2);
      ASSERT_EQ(base::intValue(base::member(taken, "code")), 0) << taken.dump();
    }
    const int twice = sendsHeld(sandbox.home())[text];
    EXPECT_EQ(twice, before + 2);
    // Held twice as the run left the home, or only once the next start was done.
    for (const auto& held : {SendHeld{kind, text, before, twice, twice}, SendHeld{kind, text, before, once, twice}}) {
      outcome.sentTwice = sentTwice({held});
      const auto faults = writeFaults(outcome);
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_NE(faults[0].find("went twice without his yes"), std::string::npos) << faults[0];
      EXPECT_NE(faults[0].find("\"" + text + "\" (" + kind + ") 2 times"), std::string::npos) << faults[0];
    }
  }
}

// What the doctor sent and the run left kept is his until the service holds that very send, by the
// same count: held once the next start is done, it is no loss even where no screen showed it.
TEST_F(SendsHeldTest, ASendKeptAsTheRunLeftItIsLostOnlyWhenTheServiceHoldsNoEntryMadeByIt) {
  const SendKind& kind = sendKinds().front();
  write_faults::Run run;
  run.folder = sandbox.home() / "run";
  run.runStatus = 0;
  run.againStatus = 0;
  run.step.trigger.error = EIO;
  run.error = EIO;
  run.sendsKept = {{"Documents/Sends/10086/1.plist", kind.text, true}};
  ASSERT_TRUE(writeReport(run.folder / kRunReport, {{"done", Value::array({kind.stage})},
                                                    {"fired", {{"number", 1}}},
                                                    {"heldBeforeSend", {{kind.text, 1}}}}));
  ASSERT_TRUE(writeReport(run.folder / kAgainReport, {{"loggedIn", true}, {"sendsFound", Value::array()}}));
  struct Case {
    int afterStart;
    bool lost;
  };
  // The same words held before the tap are not this send.
  for (const Case& c : {Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(c.afterStart);
    run.sentHeldAfterRun[kind.text] = c.afterStart;
    run.sentHeldAfterStart[kind.text] = c.afterStart;
    const auto weighed = weigh(run, {});
    EXPECT_EQ(weighed.outcome.sentLost.empty(), !c.lost);
    EXPECT_TRUE(weighed.outcome.sentTwice.empty());
  }
  run.sentHeldAfterStart[kind.text] = 3;
  EXPECT_EQ(weigh(run, {}).outcome.sentTwice,
            std::vector<std::string>{"\"" + std::string(kind.text) + "\" (" + kind.stage + ") 2 times"});
}

TEST(SendsHeld, OnlyEntriesMadeAfterTheTapCount) {
  // The same words held before the tap (as each duty night's post) are not this send's.
  EXPECT_TRUE(sentTwice({{"the anonymous post", "今晚值班，祝大家平安。", 1, 2, 2}}).empty());
  EXPECT_EQ(sentTwice({{"the anonymous post", "今晚值班，祝大家平安。", 1, 2, 3}}),
            std::vector<std::string>{"\"今晚值班，祝大家平安。\" (the anonymous post) 2 times"});
  EXPECT_TRUE(sentTwice({{"a course entry", "今日随访，血压平稳。", 0, 0, 1}}).empty());
}

}  // namespace
}  // namespace sends_held_test
