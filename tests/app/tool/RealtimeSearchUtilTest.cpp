/*
 * Tests a text filter that works in the background: a source list and a search text go in,
 * matching runs on the util's own queue, and the callback receives the matching items on the main
 * thread. The tests therefore turn the main run loop until answers arrive. Where the order of
 * events matters, a selector is held on a latch, so that one search is known to be in progress
 * while further calls are made. The util is one shared instance that keeps the source and selector
 * of an earlier call.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Tool/RealtimeSearchUtil.h"
#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "support/Sandbox.h"

namespace {

using Source = RealtimeSearchUtil::Source;
constexpr auto kTimeout = std::chrono::seconds(5);

Source texts(std::vector<std::string> items) {
  auto source = std::make_shared<std::vector<std::any>>();
  // Items are stored as std::string, the exact type textsOf casts back to; a literal stored as
  // const char* would make that cast throw.
  for (auto& item : items) source->emplace_back(std::move(item));
  return source;
}

// The result must not be null, and each item must hold a std::string, or the cast throws.
std::vector<std::string> textsOf(const Source& result) {
  std::vector<std::string> out;
  for (const auto& item : *result) out.push_back(std::any_cast<std::string>(item));
  return out;
}

// One search's answers, checked on the main thread.
struct Answers {
  std::vector<Source> results;
  bool offMainThread = false;

  RealtimeSearchUtil::ResultBlock block() {
    // The callback keeps a pointer to this object, so the object has to stay where it is for as
    // long as a search may still answer.
    return [this](const Source& result) {
      // Once set, the flag stays set, so one answer on the wrong thread is enough to fail the
      // check at the end.
      if (!base::RunLoop::isMainThread()) offMainThread = true;
      results.push_back(result);
    };
  }
};

struct RealtimeSearchUtilTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<RealtimeSearchUtil> util = RealtimeSearchUtil::currentUtil();

  void waitFor(const std::function<bool()>& done) {
    ASSERT_TRUE(base::RunLoop::main().runUntil(done, kTimeout));
  }
  // Lets every pass queued so far finish and hand back what it has.
  void drain() {
    // The order matters: the queue has to finish first, because its passes post their results to
    // the main loop, and only then can the pending calls deliver them.
    util->searchQueue().sync();
    base::RunLoop::main().runPending();
  }
};

TEST_F(RealtimeSearchUtilTest, EmptyTextGivesTheWholeSourceOnTheMainThread) {
  Source source = texts({"li lei", "Lu"});
  Answers answers;
  util->realtimeSearchWithSource(source, "", nullptr, answers.block());
  waitFor([&] { return !answers.results.empty(); });
  EXPECT_EQ(answers.results.front(), source);  // the very list passed
  EXPECT_FALSE(answers.offMainThread);
  EXPECT_EQ(RealtimeSearchUtil::currentUtil(), util);
  EXPECT_EQ(util->searchQueue().label(), "cn.realtimeSearch.queue");
}

TEST_F(RealtimeSearchUtilTest, MatchesSubstringsWithoutRegardToCaseInSourceOrder) {
  // The 42 is not text, so without a selector it has nothing to compare; it must be passed over
  // without an error.
  auto source = std::make_shared<std::vector<std::any>>(
      std::vector<std::any>{std::string("li lei"), std::string("Lu"), std::string("LILY"), 42,
                            std::string("Mali"), std::string("Xiao Ming"), std::string("张丽")});
  Answers li, zhang;
  util->realtimeSearchWithSource(source, "Li", nullptr, li.block());
  util->realtimeSearchWithSource(source, "张", nullptr, zhang.block());
  waitFor([&] { return !li.results.empty() && !zhang.results.empty(); });
  // "Mali" matches in its middle and "LILY" despite its case, while "Xiao Ming" has no "li" in it.
  EXPECT_EQ(textsOf(li.results.front()), (std::vector<std::string>{"li lei", "LILY", "Mali"}));
  EXPECT_EQ(textsOf(zhang.results.front()), (std::vector<std::string>{"张丽"}));
}

TEST_F(RealtimeSearchUtilTest, SelectorGivesTheTextAndItemsThatDoNotAnswerNeverMatch) {
  struct Contact {
    std::string username;
  };
  auto source = std::make_shared<std::vector<std::any>>(
      std::vector<std::any>{Contact{"did_12"}, std::string("did_13"), Contact{"u_did"}, Contact{"u_7"}});
  // Written on the search queue and read on the main thread, hence atomic.
  std::atomic<bool> selectorOnMain = false;
  RealtimeSearchUtil::Selector username = [&](const std::any& item) -> std::optional<std::string> {
    if (base::RunLoop::isMainThread()) selectorOnMain = true;
    // The pointer form of any_cast gives null for another type instead of throwing. The plain
    // string "did_13" so ends up without a text and is left out, although it contains "did".
    if (const auto* contact = std::any_cast<Contact>(&item)) return contact->username;
    return std::nullopt;
  };
  Answers answers;
  util->realtimeSearchWithSource(source, "DID", username, answers.block());
  waitFor([&] { return !answers.results.empty(); });
  ASSERT_EQ(answers.results.front()->size(), 2u);
  // The result holds the original items, not the texts the selector drew from them.
  EXPECT_EQ(std::any_cast<Contact>(answers.results.front()->at(0)).username, "did_12");
  EXPECT_EQ(std::any_cast<Contact>(answers.results.front()->at(1)).username, "u_did");
  EXPECT_FALSE(selectorOnMain);
}

TEST_F(RealtimeSearchUtilTest, QuickQueriesEachDeliverTheirOwnResultNewestLastEvenWhenTheFirstIsSlow) {
  std::latch release(1);
  std::atomic<bool> firstStarted = false;
  RealtimeSearchUtil::Selector slow = [&](const std::any& item) -> std::optional<std::string> {
    firstStarted = true;
    // The flag is set before this post, so the loop, once woken, finds its condition true.
    base::RunLoop::main().post([] {});  // wakes the waiting test
    release.wait();
    return std::any_cast<std::string>(item);
  };
  std::vector<int> order;
  std::vector<std::vector<std::string>> got(3);
  auto answer = [&](int query) {
    // `query` is copied because the parameter is gone once answer returns; the two vectors belong
    // to the test and are used by reference.
    return [&, query](const Source& result) {
      order.push_back(query);
      got[static_cast<std::size_t>(query)] = textsOf(result);
    };
  };

  util->realtimeSearchWithSource(texts({"zhang", "zhao", "li"}), "z", slow, answer(0));
  waitFor([&] { return firstStarted.load(); });
  util->realtimeSearchWithSource(texts({"zhou", "zuo", "zhang"}), "zh", nullptr, answer(1));
  util->realtimeSearchWithSource(texts({"zha", "zhang", "wang"}), "zha", nullptr, answer(2));
  // Stopping after all three queries were handed over must not cost any of them its answer.
  util->realtimeSearchStop();
  // Only now can the first search go on, with the other two already waiting. The latch stays open
  // afterwards, so the selector's calls for the remaining items pass straight through.
  release.count_down();

  waitFor([&] { return order.size() == 3; });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(got[0], (std::vector<std::string>{"zhang", "zhao"}));
  // "zuo" contains a "z" but no "zh", so this result also shows that the query was matched with
  // its own text and not with that of the first.
  EXPECT_EQ(got[1], (std::vector<std::string>{"zhou", "zhang"}));
  EXPECT_EQ(got[2], (std::vector<std::string>{"zha", "zhang"}));
}

TEST_F(RealtimeSearchUtilTest, MissingSourceAnswersThePreviousCallbackAtOnceAndDropsTheSlowResult) {
  std::latch release(1);
  std::atomic<bool> started = false;
  RealtimeSearchUtil::Selector slow = [&](const std::any& item) -> std::optional<std::string> {
    started = true;
    base::RunLoop::main().post([] {});  // wakes the waiting test
    release.wait();
    return std::any_cast<std::string>(item);
  };
  Source source = texts({"li lei", "Lu"});
  Answers answers;
  util->realtimeSearchWithSource(source, "li", slow, answers.block());
  waitFor([&] { return started.load(); });

  Answers unused;
  // A call without a source is incomplete: its own callback is not used, and the one from the
  // search before is called instead, before this call returns.
  util->realtimeSearchWithSource(nullptr, "lu", nullptr, unused.block());
  ASSERT_EQ(answers.results.size(), 1u);  // at once, on this thread
  // The earlier callback is handed the source that came with the incomplete call: null here, and
  // the full list further down, where only the text is missing.
  EXPECT_EQ(answers.results.front(), nullptr);
  EXPECT_TRUE(unused.results.empty());
  // The incomplete call leaves the stored source and selector as they were.
  EXPECT_EQ(util->source(), source);
  EXPECT_TRUE(util->selector());

  // The held "li" pass now runs to its end, and drain gives a result it might still post the
  // chance to arrive before the count is checked again.
  release.count_down();
  drain();
  EXPECT_EQ(answers.results.size(), 1u);  // the late "li" result would undo the newer answer

  util->realtimeSearchWithSource(source, std::nullopt, nullptr, unused.block());
  EXPECT_EQ(answers.results.size(), 2u);  // a missing text counts as missing too
  EXPECT_EQ(answers.results.back(), source);
}

TEST_F(RealtimeSearchUtilTest, MatchingRuleForTwoTexts) {
  // Empty and missing are different things: an empty search text matches every candidate here,
  // even an empty one, while a missing text on either side matches nothing.
  const struct {
    std::optional<std::string_view> search;
    std::optional<std::string_view> candidate;
    bool matches;
  } cases[] = {
      {"", "", true},          {"a", "", false},         {"AB", "xaby", true},   {"ab", "ba", false},
      {std::nullopt, "a", false}, {"a", std::nullopt, false}, {"", "anything", true}, {"丽", "张丽", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(util->realtimeSearchString(c.search, c.candidate), c.matches)
        << c.search.value_or("<missing>") << " in " << c.candidate.value_or("<missing>");
  }
}

}  // namespace
