#pragma once
// The newest reply wins: a screen or list that asks again before an answer comes (a pull, a
// notice, coming on screen once more, a new query) keeps only the answer to its latest request.
// Starting a request takes a ticket; an answer is applied only while its ticket is the latest.
// A next page continues the generation of the rows it follows, so a reload started since
// leaves it stale too.

#include <cstdint>

class RequestGeneration {
 public:
  using Ticket = std::uint64_t;

  // A new generation: the answers of every earlier ticket are stale from now on.
  Ticket start() { return ++latest_; }
  // The latest generation's ticket, for a request that continues it (the next page).
  Ticket current() const { return latest_; }
  // A new generation for a first page or a reload; the current one for a next page.
  Ticket start(bool continuing) { return continuing ? current() : start(); }
  bool isLatest(Ticket ticket) const { return ticket == latest_; }
  // Every answer on its way goes stale, with no request started (the list was cleared, the
  // search ended).
  void drop() { ++latest_; }

 private:
  Ticket latest_ = 0;
};
