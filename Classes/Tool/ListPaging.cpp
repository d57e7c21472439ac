#include "Tool/ListPaging.h"

#include "ui/RefreshFooter.h"

ListPaging::Request ListPaging::first() {
  loading_ = true;
  return {generation_.start(), kFirstPage, false, firstPagesTaken_};
}

ListPaging::Request ListPaging::next() {
  loading_ = true;
  return {generation_.current(), nextPage(), true, firstPagesTaken_};
}

bool ListPaging::isCurrent(const Request& request) const {
  if (!generation_.isLatest(request.ticket)) return false;
  return !request.next || (request.firstPagesBefore == firstPagesTaken_ && request.page == nextPage());
}

bool ListPaging::arrived(const Request& request) {
  if (generation_.isLatest(request.ticket)) loading_ = false;
  return isCurrent(request);
}

void ListPaging::drop() {
  generation_.drop();
  loading_ = false;
}

void ListPaging::readRows(std::size_t rows, int pageSize) {
  drop();
  lastPage_ = pageSize > 0 ? static_cast<int>(rows / static_cast<std::size_t>(pageSize)) : 0;
  more_ = false;
  ++firstPagesTaken_;
}

void ListPaging::took(const Request& request, bool more) {
  lastPage_ = request.page;
  if (!request.next) ++firstPagesTaken_;
  more_ = more;
}

void ListPaging::showFooter(ui::RefreshFooter* footer) const {
  if (footer) footer->setHidden(!more_);
}
