/*
 * Runs each search through three stages: a short-lived thread queues the pass, the serial queue
 * filters, and the main run loop delivers. Every search takes a number from issued_, and
 * delivered_ holds the highest number answered, which is how late results are recognised. The
 * mutex guards the latest search and both counters; filtering needs no lock because each pass
 * works on its own Query.
 */
#include "Tool/RealtimeSearchUtil.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "Tool/SearchText.h"
#include "base/Dispatch.h"
#include "base/RunLoop.h"

namespace {

icu::UnicodeString lowered(std::string_view text) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale keeps matching independent of the device's language: "I" becomes "i" even
  // where Turkish rules would give a dotless one.
  s.toLower(icu::Locale::getRoot());
  return s;
}

}  // namespace

std::shared_ptr<RealtimeSearchUtil> RealtimeSearchUtil::currentUtil() {
  static base::dispatch::OnceFlag once;
  // Never destroyed: the queue's thread may still be working while the process exits.
  static std::shared_ptr<RealtimeSearchUtil>* instance = nullptr;
  base::dispatch::once(once, [] {
    // The constructor is private, out of reach of std::make_shared, hence the plain new. The
    // instance must be owned by a shared_ptr for weak_from_this() to work.
    instance = new std::shared_ptr<RealtimeSearchUtil>(new RealtimeSearchUtil());
  });
  return *instance;
}

RealtimeSearchUtil::RealtimeSearchUtil() : searchQueue_(std::make_unique<base::SerialQueue>(kQueueLabel)) {}

RealtimeSearchUtil::~RealtimeSearchUtil() = default;

void RealtimeSearchUtil::realtimeSearchWithSource(Source source, std::optional<std::string> searchText,
                                                  Selector selector, ResultBlock resultBlock) {
  if (source && searchText && resultBlock) {
    {
      std::lock_guard lock(mutex_);
      source_ = std::move(source);
      selector_ = std::move(selector);
      resultBlock_ = std::move(resultBlock);
    }
    realtimeSearch(*searchText);
    return;
  }
  ResultBlock previous;
  {
    std::lock_guard lock(mutex_);
    previous = resultBlock_;
    // This answer is newer than every search still running.
    delivered_ = ++issued_;
  }
  // Called with the lock released: mutex_ is not recursive, so a callback that starts another
  // search would otherwise block on it.
  if (previous) previous(source);
}

void RealtimeSearchUtil::realtimeSearch(const std::string& text) {
  std::lock_guard lock(mutex_);
  // Each search carries its own source and callback, so a pass still queued for an
  // earlier text never answers a later caller with the wrong list.
  Query query{++issued_, SearchText::query(text), source_, selector_, resultBlock_};
  // The previous thread only queues its pass: joining it before the next one starts
  // keeps the passes in the order of their texts.
  if (searchThread_.joinable()) {
    searchThread_.request_stop();
    // Joined while mutex_ is held, which works because searchBegin never takes that mutex. Locking
    // it there could deadlock.
    searchThread_.join();
  }
  searchThread_ = std::jthread([self = weak_from_this(), query = std::move(query)]() mutable {
    if (auto util = self.lock()) util->searchBegin(std::move(query));
  });
}

void RealtimeSearchUtil::searchBegin(Query query) {
  searchQueue_->async([self = weak_from_this(), query = std::move(query)] {
    Source result = filter(query);
    base::RunLoop::main().post([self, generation = query.generation, resultBlock = query.resultBlock, result] {
      if (auto util = self.lock()) util->deliver(generation, resultBlock, result);
    });
  });
}

RealtimeSearchUtil::Source RealtimeSearchUtil::filter(const Query& query) {
  // Hands back the source itself, not a copy. The source is not null here, since
  // realtimeSearchWithSource starts no search without one.
  if (query.text.empty()) return query.source;
  icu::UnicodeString wanted = lowered(query.text);
  auto matches = std::make_shared<std::vector<std::any>>();
  for (const std::any& item : *query.source) {
    std::optional<std::string> text;
    // The selector's answer is final: an item it gives nothing for is skipped, even if the item is
    // a std::string.
    if (query.selector) {
      text = query.selector(item);
    } else if (const auto* s = std::any_cast<std::string>(&item)) {
      text = *s;
    }
    if (text && lowered(*text).indexOf(wanted) >= 0) matches->push_back(item);
  }
  return matches;
}

void RealtimeSearchUtil::deliver(std::uint64_t generation, const ResultBlock& resultBlock, const Source& result) {
  {
    std::lock_guard lock(mutex_);
    // A result is dropped only once a later one was delivered, not when a later search merely
    // started. With 4 delivered, 5 still passes while 6 is running; if an immediate answer has
    // taken 7, both 5 and 6 are dropped.
    if (generation <= delivered_) return;
    delivered_ = generation;
  }
  resultBlock(result);
}

void RealtimeSearchUtil::realtimeSearchStop() {
  std::lock_guard lock(mutex_);
  searchThread_.request_stop();
}

bool RealtimeSearchUtil::realtimeSearchString(std::optional<std::string_view> search,
                                              std::optional<std::string_view> candidate) const {
  if (!search || !candidate) return false;
  const std::string wanted = SearchText::query(*search);
  // Tested before the empty candidate, so a blank search matches that one too.
  if (wanted.empty()) return true;
  if (candidate->empty()) return false;
  return lowered(*candidate).indexOf(lowered(wanted)) >= 0;
}

RealtimeSearchUtil::Source RealtimeSearchUtil::source() const {
  std::lock_guard lock(mutex_);
  return source_;
}

RealtimeSearchUtil::Selector RealtimeSearchUtil::selector() const {
  std::lock_guard lock(mutex_);
  return selector_;
}

RealtimeSearchUtil::ResultBlock RealtimeSearchUtil::resultBlock() const {
  std::lock_guard lock(mutex_);
  return resultBlock_;
}
