/*
 * Checks two building blocks of list views with no view on screen: a queue that keeps retired
 * views for reuse under a key, and a batch that gathers row changes. Each queue is first told
 * through shown how many views were on display, since that bounds how many may wait. Objects then
 * go in and come out, and a counter and weak pointers reveal what was readied and what was let go.
 * The batch test follows changes through nested begin and end calls to the one update that the
 * outermost end hands back.
 */
#include "ui/ListViewParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using ui::IndexPath;

struct Reusable {
  std::string made;
  int prepared = 0;
  void prepareForReuse() { ++prepared; }
};

TEST(ReuseQueueTest, AWaitingViewComesBackReadiedLastInFirstOutAndOnlyUnderItsOwnKey) {
  ui::ReuseQueue<Reusable, std::pair<std::string, std::string>> queue;
  // Two views are to wait under one key below, so the queue must first hear that two were shown;
  // otherwise the cap could drop one.
  queue.shown(2);
  auto older = std::make_shared<Reusable>();
  auto newer = std::make_shared<Reusable>();
  queue.enqueue({"header", "title"}, older);
  queue.enqueue({"header", "title"}, newer);

  EXPECT_EQ(queue.dequeue({"footer", "title"}), nullptr) << "the same identifier of another kind";
  EXPECT_EQ(queue.dequeue({"header", "other"}), nullptr);
  EXPECT_EQ(queue.dequeue({"header", "title"}), newer);
  EXPECT_EQ(newer->prepared, 1);
  EXPECT_EQ(older->prepared, 0) << "only what comes out is readied";
  EXPECT_EQ(queue.dequeue({"header", "title"}), older);
  EXPECT_EQ(queue.dequeue({"header", "title"}), nullptr);
}

TEST(ReuseQueueTest, TheFactoryMakesAViewOnlyWhenNoneWaits) {
  ui::ReuseQueue<Reusable> queue;
  queue.shown(1);
  int made = 0;
  queue.registerFactory("row", [&](const std::string& identifier) {
    ++made;
    // Only made is filled from the braces; prepared keeps its default of 0, which the check on the
    // new view relies on.
    return std::make_shared<Reusable>(Reusable{identifier});
  });
  EXPECT_FALSE(queue.hasFactory("cell"));
  EXPECT_EQ(queue.dequeueOrMake("cell"), nullptr) << "no view waits and no factory is registered";

  auto fresh = queue.dequeueOrMake("row");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->made, "row") << "the factory hears its key";
  EXPECT_EQ(fresh->prepared, 0) << "a new view needs no readying";
  queue.enqueue("row", fresh);
  EXPECT_EQ(queue.dequeueOrMake("row"), fresh);
  EXPECT_EQ(made, 1);
}

TEST(ReuseQueueTest, NoMoreViewsOfAKeyWaitThanTheListHasShownAtOnce) {
  // Views that went in beyond that are let go, with what they hold, however many go in.
  for (const std::size_t retired : {30u, 300u}) {
    SCOPED_TRACE(retired);
    ui::ReuseQueue<Reusable> queue;
    queue.shown(3);
    // A smaller count later must not lower the cap: after 3 and then 2 it stays at 3.
    queue.shown(2);
    // Weak pointers show which views the queue still owns without keeping them alive; the shared
    // pointer in the loop ends with its iteration.
    std::vector<std::weak_ptr<Reusable>> made;
    for (std::size_t i = 0; i < retired; ++i) {
      auto view = std::make_shared<Reusable>();
      made.push_back(view);
      queue.enqueue(i % 2 ? "odd" : "even", view);
    }
    const auto alive = std::count_if(made.begin(), made.end(), [](const auto& view) { return !view.expired(); });
    EXPECT_EQ(alive, 6) << "three of each key, as many as were shown at most";
    std::size_t back = 0;
    while (queue.dequeue("even")) ++back;
    EXPECT_EQ(back, 3u);
  }
}

TEST(ListBatchTest, ChangesOfNestedBatchesGoOutOnceWhenTheOutermostCloses) {
  ui::ListBatch batch;
  int alone = 0;
  auto applyAlone = [&](ui::ListUpdate& update) {
    ++alone;
    EXPECT_EQ(update.insertRows, (std::set<IndexPath>{{0, 0}}));
  };
  batch.record([](ui::ListUpdate& u) { u.insertRows.insert({0, 0}); }, applyAlone);
  EXPECT_EQ(alone, 1) << "outside a batch a change goes out alone, at once";

  batch.begin();
  batch.record([](ui::ListUpdate& u) { u.insertRows.insert({0, 1}); }, applyAlone);
  batch.begin();
  batch.record([](ui::ListUpdate& u) { u.deleteRows.insert({0, 2}); }, applyAlone);
  EXPECT_EQ(batch.end(), nullptr) << "an inner batch closing sends nothing";
  EXPECT_TRUE(batch.isOpen());
  batch.record([](ui::ListUpdate& u) { u.reloadRows.insert({0, 3}); }, applyAlone);
  auto update = batch.end();
  ASSERT_TRUE(update);
  EXPECT_EQ(update->insertRows, (std::set<IndexPath>{{0, 1}}));
  EXPECT_EQ(update->deleteRows, (std::set<IndexPath>{{0, 2}}));
  EXPECT_EQ(update->reloadRows, (std::set<IndexPath>{{0, 3}}));
  EXPECT_EQ(alone, 1) << "nothing inside the batch went out alone";

  EXPECT_FALSE(batch.isOpen());
  EXPECT_EQ(batch.end(), nullptr) << "closing a batch that is not open";
  // Had the surplus end above driven a nesting depth to -1, this begin would only bring it back to
  // 0 and the next end would hand back nothing.
  batch.begin();
  EXPECT_TRUE(batch.end()) << "a new batch after one that closed too often";
}

}  // namespace
