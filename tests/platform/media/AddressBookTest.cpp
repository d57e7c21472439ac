/*
 * Pins down how the address book answers an access request, what it lets be read under each
 * authorization status, and how it reads its JSON file. Each test runs in a sandbox home with the
 * shared book, whose status, prepared answer and file the test sets up first. An answer comes on a
 * background queue and is handed to the main queue, so a test has to run the main loop before it
 * looks at the result. The reading tests write a contacts file and compare what people() returns
 * under a given status.
 */
#include "media/AddressBook.h"

#include <gtest/gtest.h>

#include "base/Activity.h"
#include "base/Dispatch.h"
#include "support/HangGuard.h"
#include "base/Files.h"
#include "base/RunLoop.h"
#include "support/Sandbox.h"

using media::AddressBook;
using media::AuthorizationStatus;

namespace {

// The sandbox is declared before the book because members are built in order: the home has to be
// in place when AddressBook::shared() is asked for the book that belongs to it.
struct AddressBookTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<AddressBook> book = AddressBook::shared();

  // Five entries that give four people: the bare string is dropped, the nameless object still
  // counts, and the last entry keeps one phone of two because the first has no number.
  void writeContacts(const std::filesystem::path& path) {
    base::files::createDirectories(path.parent_path());
    base::files::writeAtomically(path, R"([
      {"firstName": "伟", "lastName": "王", "phones": [{"label": "mobile", "number": "+86 138 0013 8000"},
                                                     {"label": "work", "number": "010-6552-1234"}]},
      {"firstName": "Anna", "lastName": "Smith", "phones": [{"label": "home", "number": "13900139000"}]},
      {"firstName": "", "lastName": "", "phones": []},
      "not a person",
      {"lastName": "李", "phones": [{"label": "mobile"}, {"number": "13700137000"}]}
    ])");
  }

  // Asks, and hands the answer to the main queue as callers do.
  struct Answer {
    // Written last in the main queue block, so a waiter that sees it true finds the other fields
    // filled in.
    bool arrived = false;
    bool granted = false;
    std::optional<media::Error> error;
    // Starts true, so a test that expects false passes only if a background answer really came.
    bool onMain = true;
  };
  // Notes the thread inside the callback, before the hop to the main queue, since afterwards it
  // would read as main every time. The ASSERT leaves only this helper, so a caller goes on even
  // when the wait ran out.
  void request(const std::shared_ptr<Answer>& answer) {
    book->requestAccess([answer](bool granted, std::optional<media::Error> error) {
      const bool onMain = base::RunLoop::isMainThread();
      base::dispatch::async(base::dispatch::mainQueue(), [answer, granted, error = std::move(error), onMain] {
        answer->granted = granted;
        answer->error = error;
        answer->onMain = onMain;
        answer->arrived = true;
      });
    });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return answer->arrived; }, testing_support::hangGuard()));
  }
};

TEST_F(AddressBookTest, TheAnswerIsUnderWayUntilTheMainQueueHasWhatItDid) {
  // Someone waiting for the application to settle waits for the answer too.
  for (bool grants : {true, false}) {
    SCOPED_TRACE(grants);
    // Put back in each round, as the answer of the round before has settled the status and a
    // settled status is not asked about again.
    book->setAuthorizationStatus(AuthorizationStatus::NotDetermined);
    book->setAccessRequestAnswer(grants);
    bool handedOn = false;
    book->requestAccess([&handedOn](bool, std::optional<media::Error>) {
      base::dispatch::async(base::dispatch::mainQueue(), [&handedOn] { handedOn = true; });
    });
    // Checked before the main loop has run at all: the request counts as under way from the moment
    // it is made.
    EXPECT_TRUE(base::activity::any(base::activity::Kind::Reply));
    ASSERT_TRUE(base::RunLoop::main().runUntil([] { return !base::activity::any(); }, testing_support::hangGuard()));
    EXPECT_TRUE(handedOn) << "nothing is under way before the answer's work on the main queue has run";
  }
}

TEST_F(AddressBookTest, DeniedAccessIsRefusedAndReadsNobody) {
  // With contacts on disk, an empty result below can come only from the refusal, not from a
  // missing file.
  writeContacts(book->file());
  for (auto status : {AuthorizationStatus::Denied, AuthorizationStatus::Restricted}) {
    book->setAuthorizationStatus(status);
    auto answer = std::make_shared<Answer>();
    request(answer);
    EXPECT_FALSE(answer->granted);
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->code, AddressBook::kErrorAccessDenied);
    EXPECT_EQ(book->authorizationStatus(), status) << "asking again does not change a refusal";
    EXPECT_TRUE(book->people().empty());
  }
}

TEST_F(AddressBookTest, FirstRequestAsksTheUserAndAnswersOffTheMainThread) {
  book->setAccessRequestAnswer(false);
  auto answer = std::make_shared<Answer>();
  request(answer);
  EXPECT_FALSE(answer->granted);
  EXPECT_FALSE(answer->onMain) << "the answer comes on a background queue";
  EXPECT_EQ(book->authorizationStatus(), AuthorizationStatus::Denied);

  testing_support::Sandbox fresh;
  // The book has to be fetched again: the pointer from the fixture belongs to the outer sandbox,
  // where access is already denied.
  book = AddressBook::shared();
  EXPECT_EQ(book->authorizationStatus(), AuthorizationStatus::NotDetermined);
  auto granted = std::make_shared<Answer>();
  request(granted);
  EXPECT_TRUE(granted->granted);
  EXPECT_FALSE(granted->error);
  EXPECT_EQ(book->authorizationStatus(), AuthorizationStatus::Authorized);
}

TEST_F(AddressBookTest, PeopleComeFromTheFileInOrderWithTheirNumbers) {
  EXPECT_EQ(book->file(), sandbox.home() / "Library" / "AddressBook.json");
  writeContacts(book->file());
  book->setAuthorizationStatus(AuthorizationStatus::Authorized);
  auto people = book->people();
  ASSERT_EQ(people.size(), 4u) << "entries that are not objects are skipped";
  EXPECT_EQ(people[0].compositeName(), "王伟");
  ASSERT_EQ(people[0].phones.size(), 2u);
  EXPECT_EQ(people[0].phones[0].number, "+86 138 0013 8000");
  EXPECT_EQ(people[0].phones[1].label, "work");
  EXPECT_EQ(people[1].compositeName(), "Anna Smith");
  EXPECT_EQ(people[2].compositeName(), "");
  EXPECT_TRUE(people[2].phones.empty());
  EXPECT_EQ(people[3].compositeName(), "李");
  ASSERT_EQ(people[3].phones.size(), 1u) << "an entry without a number is no phone";
  EXPECT_EQ(people[3].phones[0].number, "13700137000");
}

TEST_F(AddressBookTest, SettingNamesAnotherFileAndADamagedFileReadsEmpty) {
  sandbox.setSettings({{"AddressBookFile", "Documents/contacts.json"}});
  book->setAuthorizationStatus(AuthorizationStatus::Authorized);
  EXPECT_EQ(book->file(), sandbox.home() / "Documents" / "contacts.json");
  EXPECT_TRUE(book->people().empty()) << "no file yet";
  writeContacts(book->file());
  EXPECT_EQ(book->people().size(), 4u);
  // Cut inside a string, so it does not parse; the next text parses but is an object instead of a
  // list. Both read as nobody rather than as an error.
  base::files::writeAtomically(book->file(), R"([{"firstName": "cut)");
  EXPECT_TRUE(book->people().empty());
  base::files::writeAtomically(book->file(), R"({"firstName": "not a list"})");
  EXPECT_TRUE(book->people().empty());
}

}  // namespace
