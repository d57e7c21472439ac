#pragma once
// How the pages of one handbook list are asked for: the next page's number, which moves
// only with an accepted reply, and at most one load out. A first page (the pull, the
// opening) supersedes the load under way, whose reply is then dropped; a next page asked
// while a load is out sends nothing.

#include <optional>

#include "Tool/RequestGeneration.h"

class HandbookPaging {
 public:
  struct Load {
    RequestGeneration::Ticket ticket;
    int page;
  };

  // The next page to ask for; 1 until the first accepted reply.
  int page() const { return page_; }
  void setPage(int page) { page_ = page; }
  bool isLoading() const { return loading_; }

  // A load of the first page, or of the next one; nothing for a next page while a load is out.
  std::optional<Load> start(bool first) {
    if (!first && loading_) return std::nullopt;
    loading_ = true;
    return Load{generation_.start(), first ? 1 : page_};
  }
  // Every load out goes stale and none is out (the list was read from its copy instead).
  void drop() {
    generation_.drop();
    loading_ = false;
  }
  // Whether the reply of `load` is still wanted; the list is then free for the next load.
  bool arrived(const Load& load) {
    if (!generation_.isLatest(load.ticket)) return false;
    loading_ = false;
    return true;
  }
  // An accepted reply of `load`: the page after it comes next.
  void accepted(const Load& load) { page_ = load.page + 1; }

 private:
  int page_ = 1;
  bool loading_ = false;
  RequestGeneration generation_;
};
