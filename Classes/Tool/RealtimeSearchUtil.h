#pragma once
// Filters a list as the user types into a search bar: each search text is matched
// off the main thread, one pass at a time, and its result comes back on the main
// run loop, never after the result of a later search.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace base {
class SerialQueue;
}

class RealtimeSearchUtil : public std::enable_shared_from_this<RealtimeSearchUtil> {
 public:
  using Source = std::shared_ptr<const std::vector<std::any>>;
  // The text an item is searched by; nothing when the item does not answer. Runs on
  // the search queue, so it must only read the item.
  using Selector = std::function<std::optional<std::string>(const std::any& item)>;
  using ResultBlock = std::function<void(const Source& result)>;

  static constexpr const char* kQueueLabel = "cn.realtimeSearch.queue";

  // The one instance, made on first use.
  static std::shared_ptr<RealtimeSearchUtil> currentUtil();

  ~RealtimeSearchUtil();
  RealtimeSearchUtil(const RealtimeSearchUtil&) = delete;
  RealtimeSearchUtil& operator=(const RealtimeSearchUtil&) = delete;

  // Starts a search and returns at once; `resultBlock` later gets, on the main run
  // loop, the items whose text (the selector's, or the item itself when it is a
  // std::string and there is no selector) contains the query of `searchText`
  // (SearchText: blanks around it aside) without regard to case, in source order, or
  // the whole source for an empty or blank text. A result that
  // would arrive after the result of a later search is dropped.
  // Without a source, a text or a callback nothing is searched: the callback of the
  // previous search gets `source` at once, on the calling thread.
  void realtimeSearchWithSource(Source source, std::optional<std::string> searchText, Selector selector,
                                ResultBlock resultBlock);
  // Cancels the thread of the latest search; searches already handed to the queue
  // still deliver their results.
  void realtimeSearchStop();

  // Whether `candidate` contains the query of `search` without regard to case; false when
  // either is missing, true for an empty or blank `search`.
  bool realtimeSearchString(std::optional<std::string_view> search, std::optional<std::string_view> candidate) const;

  // The source, selector and callback of the latest complete search.
  Source source() const;
  Selector selector() const;
  ResultBlock resultBlock() const;
  base::SerialQueue& searchQueue() { return *searchQueue_; }

 private:
  struct Query {
    std::uint64_t generation = 0;
    std::string text;
    Source source;
    Selector selector;
    ResultBlock resultBlock;
  };

  RealtimeSearchUtil();

  void realtimeSearch(const std::string& text);
  void searchBegin(Query query);
  static Source filter(const Query& query);
  void deliver(std::uint64_t generation, const ResultBlock& resultBlock, const Source& result);

  // Made first and gone last: the search thread hands its pass to the queue.
  std::unique_ptr<base::SerialQueue> searchQueue_;
  mutable std::mutex mutex_;
  Source source_;
  Selector selector_;
  ResultBlock resultBlock_;
  std::jthread searchThread_;
  std::uint64_t issued_ = 0;     // the generation of the latest search started or answered
  std::uint64_t delivered_ = 0;  // the generation of the latest result handed to a callback
};
