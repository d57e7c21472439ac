// The texts of the application's forms, sent by the application's own commands (in a GET's
// query or a POST's form body, as each command sends it) to the whole embedded demo: a long
// text is answered and accepted, a blank one refused by every route that stores a text, and a
// form as long as a whole address book is taken.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Account/DoctorInfo.h"
#include "Circle/CircleApi.h"
#include "Clinic/ClinicApi.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsScreens.h"
#include "Literature/LiteratureApi.h"
#include "News/NewsApi.h"
#include "Patients/PatientsApi.h"
#include "Questions/QuestionsApi.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/BasicViewController.h"
#include "Tool/ZVNavigationController.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "demo/Demo.h"
#include "media/AddressBook.h"
#include "net/DemoServer.h"
#include "net/HttpClient.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "support/AppHarness.h"
#include "support/BlankTexts.h"
#include "support/HangGuard.h"
#include "support/Sandbox.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace {

using Status = base::Reachability::Status;

// How a command's answer came: accepted, refused by the demo (with its text), or failed.
struct Outcome {
  bool done = false;
  bool accepted = false;
  bool failed = false;
  std::string message;
};

// Sends one command; `done` is called with its answer, whatever its value.
using Command = std::function<void(const std::string& text, std::function<void(Outcome)> done)>;

template <typename T>
std::function<void(const ApiAnswer<T>&)> reporting(std::function<void(Outcome)> done) {
  return [done = std::move(done)](const ApiAnswer<T>& answer) {
    done({true, answer.isAccepted(), answer.isFailed(), answer.text()});
  };
}

// A form of the application, by what it sends.
struct Form {
  const char* name;
  Command command;
};

// The forms both tests send.
const Form kAnswer{"an answer", [](const std::string& text, auto done) {
                     QuestionsApi::answer("3001", "asktome", text, reporting<std::monostate>(std::move(done)));
                   }};
const Form kQuickReply{"a quick reply", [](const std::string& text, auto done) {
                         QuestionsApi::addTemplate(text, reporting<std::monostate>(std::move(done)));
                       }};
const Form kNewDiagnosis{"a new record's diagnosis", [](const std::string& text, auto done) {
                           PatientsApi::treatmentSave("501", text, "复查血压。", "",
                                                      reporting<std::monostate>(std::move(done)));
                         }};
const Form kGroupName{"a group name", [](const std::string& text, auto done) {
                        PatientsApi::groupAdd(text, reporting<std::monostate>(std::move(done)));
                      }};
const Form kStopReason{"a stop-diagnosis reason", [](const std::string& text, auto done) {
                         ClinicApi::addStop("2025-03-20", "2025-03-22", text, reporting<base::Value>(std::move(done)));
                       }};

std::string chinese(std::size_t characters) {
  std::string text;
  for (std::size_t i = 0; i < characters; ++i) text += i % 2 ? "病" : "糖";
  return text;
}

struct DemoFormsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client = services::im::Client::create(hub->connect());
  std::shared_ptr<net::DemoServer> demo = net::DemoServer::create();
  Demo::Pieces pieces;

  DemoFormsTest() {
    EXPECT_TRUE(Demo::start(*demo, sandbox.home()));
    sandbox.setSettings({{"APIBaseURL", demo->baseURL()},
                         {"ClubHostURL", demo->baseURL() + "club/"},
                         {"PictureHostURL", demo->rootURL()}});
    pieces = Demo::install(*demo, hub, client, sandbox.home());
    base::Reachability::shared().setOverride(Status::reachableViaWiFi);
    ApiSessionManager::manager();
    EXPECT_TRUE(base::RunLoop::main().runUntil(
        [] { return base::Reachability::shared().status() == Status::reachableViaWiFi; }, testing_support::hangGuard()));
    // The first demo doctor, as the log-in keeps him.
    DoctorInfo doctor;
    doctor.pid = "10086";
    EXPECT_TRUE(DoctorInfo{}.saveUserInfo(doctor));
  }
  ~DemoFormsTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().stopMonitoring();
    base::Reachability::shared().setOverride(std::nullopt);
    demo->stop();
  }

  Outcome send(const Command& command, const std::string& text) {
    auto outcome = std::make_shared<Outcome>();
    command(text, [outcome](Outcome answered) { *outcome = std::move(answered); });
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return outcome->done; }, testing_support::hangGuard()));
    return *outcome;
  }
};

TEST_F(DemoFormsTest, EveryFormsTextOfFiveThousandCharactersIsAnsweredAndAccepted) {
  const Form forms[] = {
      kAnswer,
      kQuickReply,
      kNewDiagnosis,
      kGroupName,
      kStopReason,
      {"the literature search",
       [](const std::string& text, auto done) {
         LiteratureApi::SearchQuery query;
         query.text = text;
         LiteratureApi::zpSearch(query, reporting<LiteratureApi::SearchPage>(std::move(done)));
       }},
      {"the colleague search",
       [](const std::string& text, auto done) {
         ContactsApi::searchFriend(text, reporting<std::vector<SearchFriendModel>>(std::move(done)));
       }},
  };
  const std::string text = chinese(5000);
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    const Outcome outcome = send(form.command, text);
    EXPECT_FALSE(outcome.failed) << "a network failure";
    EXPECT_TRUE(outcome.accepted) << outcome.message;
  }
}

// Every text the demo stores is refused when it holds only white space and line breaks, as
// the empty text is: the route answers with its refusal and keeps nothing.
TEST_F(DemoFormsTest, EveryStoredTextIsRefusedWhenBlank) {
  const auto comment = [](CommentBoard board, const char* themeid) {
    return [board, themeid](const std::string& text, auto done) {
      NewsApi::comment(board, text, "0", "10086", "0", themeid, 0, reporting<std::string>(std::move(done)));
    };
  };
  const Form forms[] = {
      kAnswer,
      {"an answer to a follow-up",
       [](const std::string& text, auto done) {
         QuestionsApi::answerFollowUp("3101", "9101", text, reporting<std::monostate>(std::move(done)));
       }},
      {"a report's reason",
       [](const std::string& text, auto done) {
         QuestionsApi::report("2001", text, reporting<std::monostate>(std::move(done)));
       }},
      kQuickReply,
      {"a patient phrase",
       [](const std::string& text, auto done) {
         QuestionsApi::addPatientPhrase(text, reporting<std::monostate>(std::move(done)));
       }},
      kGroupName,
      kNewDiagnosis,
      {"a new record's text",
       [](const std::string& text, auto done) {
         PatientsApi::treatmentSave("501", "高血压", text, "", reporting<std::monostate>(std::move(done)));
       }},
      {"a record's new diagnosis",
       [](const std::string& text, auto done) {
         PatientsApi::treatmentEdit("9001", text, reporting<std::monostate>(std::move(done)));
       }},
      {"a record's course entry without pictures",
       [](const std::string& text, auto done) {
         PatientsApi::treatDetailEdit("9001", text, "", reporting<std::monostate>(std::move(done)));
       }},
      kStopReason,
      {"a news comment", comment(CommentBoard::Articles, "1001")},
      {"a guide comment", comment(CommentBoard::Guides, "8")},
      {"a circle comment",
       [](const std::string& text, auto done) {
         CircleApi::comment(CircleApi::Feed::RealName, {"10086", "", "123", text, ""},
                            reporting<std::string>(std::move(done)));
       }},
      {"a circle post",
       [](const std::string& text, auto done) {
         CircleApi::dynamicAdd("10086", {CircleApi::Feed::RealName, text, std::nullopt, {}},
                               reporting<bool>(std::move(done)));
       }},
  };
  for (const std::string& blank :
       testing_support::blankTexts({"", "\n", " \r\n\t", "\u3000", "\u200B\u200B", "\uFEFF", " \u2060\u200C\u3000"})) {
    for (const auto& form : forms) {
      SCOPED_TRACE(std::string(form.name) + " \"" + blank + "\"");
      const Outcome outcome = send(form.command, blank);
      EXPECT_FALSE(outcome.failed) << "a network failure";
      EXPECT_FALSE(outcome.accepted) << "stored";
    }
  }
}

// The phone's book: `people` people of Chinese names, each with a mobile number.
void writeAddressBook(int people) {
  static const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
  static const char* const kGiven[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋"};
  base::Value book = base::Value::array();
  for (int i = 0; i < people; ++i) {
    const std::string name = std::string(kSurnames[i % 10]) + kGiven[(i / 10) % 10] + kGiven[(i / 100) % 10];
    book.push_back({{"firstName", name},
                    {"lastName", "医生" + std::to_string(i)},
                    {"phones", {{{"label", "mobile"}, {"number", "138" + std::to_string(10000000 + i)}}}}});
  }
  ASSERT_TRUE(base::files::writeAtomically(base::paths::home() / "Library/AddressBook.json", book.dump()));
  media::AddressBook::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
}

std::shared_ptr<ui::TableView> firstTable(const std::shared_ptr<ui::View>& root) {
  if (auto table = std::dynamic_pointer_cast<ui::TableView>(root)) return table;
  for (const auto& view : root->subviews())
    if (auto table = firstTable(view)) return table;
  return nullptr;
}

// A doctor's whole address book goes to the server in one form, however many people it holds:
// some 6,000 and more make a form of several hundred kilobytes, which a PHP service takes whole
// (8 MB by default), and so does the demo. The friends-by-phone screen lists a row a number.
TEST_F(DemoFormsTest, AnAddressBookOfThousandsIsListedRowByRow) {
  constexpr const char* kTooLong = "内容过长，请删减后再试";
  for (const int people : {6000, 12000}) {
    SCOPED_TRACE(people);
    writeAddressBook(people);
    testing_support::AppHarness harness;
    auto navigation = ZVNavigationController::create(AllocDeallocViewController::create<BasicViewController>());
    harness.host(navigation);
    auto screen = ContactsScreens::friendAddressBookState();
    navigation->pushViewController(screen, false);
    auto refusedForLength = [&] { return harness.dump().find(kTooLong) != std::string::npos; };
    std::shared_ptr<ui::TableView> table;
    EXPECT_TRUE(harness.runUntil([&] {
      table = firstTable(screen->view());
      return (table && table->numberOfRowsInSection(0) == people) || refusedForLength();
    }));
    EXPECT_FALSE(refusedForLength()) << "the form was refused for its length";
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfRowsInSection(0), people);
    table->layoutIfNeeded();
    EXPECT_FALSE(table->visibleCells().empty());
  }
}

}  // namespace
