/*
 * Sends events and page views to the shared analytics object and compares its two views of them:
 * the records in memory and the lines of JSON in its log file. A clock moved by hand makes times
 * and durations exact. Later tests make writes to the log fail, to check that records wait in
 * memory, reach the file in order once it can be written, and stay within the log's limit in both
 * places.
 */
#include "services/Analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "base/FileCalls.h"
#include "base/Files.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

using services::Analytics;

namespace {

// Members are built in the order declared, so the home and the clock are in place before the
// shared object is fetched.
struct AnalyticsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock{1500000000.0};
  std::shared_ptr<Analytics> analytics = Analytics::shared();

  // Reads the file anew on each call, so it shows what is on disk at that moment. A missing file
  // gives no lines, not an error.
  std::vector<base::Value> fileLines() {
    std::vector<base::Value> lines;
    std::istringstream in(base::files::read(analytics->logFile()).value_or(""));
    for (std::string line; std::getline(in, line);) lines.push_back(base::parseJson(line));
    return lines;
  }
};

TEST_F(AnalyticsTest, EventsLandInMemoryAndInTheFileInOrder) {
  // Set before the start so that the start record carries the version too; the loop below expects
  // it on every line.
  analytics->setAppVersion("1.1.0");
  analytics->startWithAppkey("app-key", 0, "Linux");
  analytics->beginLogPageView("LoginViewController");
  analytics->event("sousuo1");
  clock.advance(2.5);
  analytics->event("share", {{"target", "wxsession"}, {"count", 2}});
  analytics->endLogPageView("LoginViewController");

  // Only events are listed by name; the start and the page views count among the records alone.
  EXPECT_EQ(analytics->events(), (std::vector<std::string>{"sousuo1", "share"}));
  const auto& records = analytics->records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].kind, "start");
  EXPECT_EQ(records[1].kind, "pageBegin");
  EXPECT_EQ(records[4].kind, "pageEnd");
  // The page opened at 1500000000 and the clock moved 2.5 seconds before it ended.
  EXPECT_DOUBLE_EQ(records[4].duration, 2.5);
  EXPECT_DOUBLE_EQ(records[3].time, 1500000002.5);

  EXPECT_EQ(analytics->logFile(), sandbox.home() / "Library" / "Caches" / "analytics.jsonl");
  auto lines = fileLines();
  ASSERT_EQ(lines.size(), 5u);
  const char* kinds[] = {"start", "pageBegin", "event", "event", "pageEnd"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["kind"], kinds[i]) << i;
    EXPECT_EQ(lines[i]["channel"], "Linux");
    EXPECT_EQ(lines[i]["version"], "1.1.0");
  }
  EXPECT_EQ(lines[2]["name"], "sousuo1");
  // An event sent without attributes leaves the key out instead of writing an empty object.
  EXPECT_FALSE(lines[2].contains("attributes"));
  EXPECT_EQ(lines[3]["attributes"]["target"], "wxsession");
  EXPECT_EQ(lines[4]["duration"], 2.5);
  EXPECT_EQ(base::files::read(analytics->logFile())->find("app-key"), std::string::npos)
      << "the application key stays out of the log";
}

TEST_F(AnalyticsTest, StartIsRecordedAsGivenAndEventsBeforeItAreKept) {
  analytics->event("early");
  analytics->startWithAppkey("k", 0, "");
  EXPECT_TRUE(analytics->isStarted());
  EXPECT_EQ(analytics->reportPolicy(), 0);
  EXPECT_EQ(analytics->channel(), "") << "no channel configured";
  // The start is no event, so there is one name here but two lines in the file.
  EXPECT_EQ(analytics->events(), std::vector<std::string>{"early"});
  EXPECT_EQ(fileLines().size(), 2u);
}

TEST_F(AnalyticsTest, PageEndWithoutBeginHasNoDurationAndPagesAreTimedSeparately) {
  // Six records follow: this end at 0, A begun at 0, B begun at 1, then at 2 the end of A (2
  // seconds), the end of B (1 second) and a second end of B, which finds no open page and gets 0.
  analytics->endLogPageView("Never");
  analytics->beginLogPageView("A");
  clock.advance(1);
  analytics->beginLogPageView("B");
  clock.advance(1);
  analytics->endLogPageView("A");
  analytics->endLogPageView("B");
  analytics->endLogPageView("B");
  const auto& r = analytics->records();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_DOUBLE_EQ(r[0].duration, 0);
  EXPECT_DOUBLE_EQ(r[3].duration, 2);
  EXPECT_DOUBLE_EQ(r[4].duration, 1);
  EXPECT_DOUBLE_EQ(r[5].duration, 0) << "a page ends once";
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8StillWritesAValidLine) {
  // The byte 0xff never occurs in valid UTF-8, so writing it out unchanged would not give valid
  // JSON.
  analytics->event(std::string("bad\xff") + "name");
  auto lines = fileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].is_discarded());
}

// The log keeps at most its limit: past it the oldest records go, a trim leaving the newest whole
// lines, and the process holds none of what the log dropped.
TEST_F(AnalyticsTest, TheLogPastItsLimitKeepsTheNewestRecords) {
  analytics->startWithAppkey("k", 0, "Linux");
  int sent = 0;
  std::uint64_t largest = 0;
  // Two and a half limits' worth of records of a kilobyte or more.
  const base::Value query = {{"query", "糖尿病 " + std::string(1000, 'q')}};
  // Counts 1000 bytes for each record although each is longer, so at least two and a half limits
  // are sent and the log has to be trimmed on the way.
  while (static_cast<std::uint64_t>(sent) * 1000 < Analytics::kLogLimit * 5 / 2) {
    analytics->event("e" + std::to_string(sent++), query);
    // Measured after every event, so a log that passes its limit between two trims is caught, not
    // only its final size.
    largest = std::max(largest, base::files::size(analytics->logFile()));
  }
  EXPECT_LE(largest, Analytics::kLogLimit);
  const auto lines = fileLines();
  // Guards against a trim that keeps within the limit by dropping nearly everything.
  ASSERT_GT(lines.size(), 100u);
  for (const auto& line : lines) ASSERT_TRUE(line.is_object()) << "whole lines only";
  EXPECT_NE(lines.front()["kind"], "start") << "the oldest went";
  const auto events = analytics->events();
  // The start record is gone by now and every record left is an event, so names in memory and
  // lines in the file must match one to one.
  ASSERT_EQ(events.size(), lines.size());
  // The survivors are the last ones sent: with 1000 sent and 400 left, index 0 has to be e600 and
  // index 399 e999.
  for (std::size_t i = 0; i < events.size(); ++i)
    ASSERT_EQ(events[i], "e" + std::to_string(sent - static_cast<int>(events.size()) + static_cast<int>(i)))
        << "the newest, in order, and only what the log holds";
  EXPECT_EQ(analytics->unwrittenCount(), 0u);
}

// A record the log cannot take (a full phone) waits in memory, within the log's own bound, and
// goes to the log in its order with the next one that can be written; a write cut short leaves
// no piece of a line behind.
TEST_F(AnalyticsTest, WhatTheLogCannotTakeWaitsInMemoryAndIsWrittenInOrder) {
  {
    // Writes to the log fail for as long as this object lives; the end of the scope gives the disk
    // back.
    base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Write, "analytics.jsonl"}});
    analytics->event("first");
    analytics->event("second");
    EXPECT_EQ(analytics->unwrittenCount(), 2u);
    EXPECT_EQ(analytics->events(), (std::vector<std::string>{"first", "second"}));
  }
  {
    // Five bytes taken one at a time, then no room.
    base::files::FailingFileCalls cut({{ENOSPC, base::files::FileCall::Write, "analytics.jsonl", 5, 1},
                                       {0, base::files::FileCall::Write, "analytics.jsonl"}});
    analytics->event("third");
    // The five bytes that did go in have been taken back; left there, they would run into the next
    // record and spoil its line.
    EXPECT_EQ(base::files::size(analytics->logFile()), 0u);
  }
  // The first write with no fault set: it takes the three waiting records along, ahead of its own.
  analytics->event("fourth");
  EXPECT_EQ(analytics->unwrittenCount(), 0u);
  const auto lines = fileLines();
  ASSERT_EQ(lines.size(), 4u);
  const char* names[] = {"first", "second", "third", "fourth"};
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["name"], names[i]);

  // However long the phone stays full, memory holds no more than the log would.
  base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Write, "analytics.jsonl"}});
  int sent = 0;
  // Every record is longer than the 1000 bytes counted for it, so together they pass the limit and
  // some have to be dropped from memory.
  while (static_cast<std::uint64_t>(sent) * 1000 < Analytics::kLogLimit)
    analytics->event("w" + std::to_string(sent++), {{"query", std::string(1000, 'q')}});
  EXPECT_LT(analytics->unwrittenCount(), static_cast<std::size_t>(sent));
  EXPECT_GT(analytics->unwrittenCount(), 0u);
  EXPECT_EQ(analytics->events().back(), "w" + std::to_string(sent - 1)) << "the newest are kept";
}

}  // namespace
