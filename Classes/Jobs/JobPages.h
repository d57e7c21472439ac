#pragma once
// The rows of a paged job list, paged by `ListPaging`: a row whose job is already listed (an
// offer posted between two pages) is not listed twice, and whether a next page may follow is
// read from the number of jobs in all: after a first page, more than a page of them; after a
// next page, more than the rows held.

#include <algorithm>
#include <string>
#include <vector>

#include "Jobs/EmployHomeModel.h"
#include "Jobs/JobsApi.h"
#include "Tool/ListPaging.h"

class JobPages {
 public:
  using Request = ListPaging::Request;

  // A first page (a new generation) or the page after the last one taken in.
  Request start(bool more) { return more ? paging_.next() : paging_.first(); }
  // Whether the answer to `request` may still be applied.
  bool isCurrent(const Request& request) const { return paging_.isCurrent(request); }

  // Takes in an accepted page: a first page replaces the rows. Whether a next page may follow.
  bool take(const Request& request, const JobsApi::JobPage& page) {
    if (!request.next) rows_.clear();
    kept_ = rows_.size();
    paging_.appendNew(rows_, page.rows, [](const EmployHomeModel& job) { return job.jobId; });
    const bool more = request.next ? static_cast<int>(rows_.size()) < page.count : page.count > JobsApi::kPageSize;
    paging_.took(request, more);
    return more;
  }

  // Shows in `table` (the jobs as rows of its one section) the rows of the page taken last,
  // under those listed before it.
  void showTaken(ui::TableView& table) const { ListPaging::showRows(table, 0, kept_, rows_.size()); }

  // Takes the job out; the index of its row, or -1 when it is not held.
  int remove(const std::string& jobId) {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const EmployHomeModel& job) { return job.jobId == jobId; });
    if (found == rows_.end()) return -1;
    const int index = static_cast<int>(found - rows_.begin());
    rows_.erase(found);
    return index;
  }

  const std::vector<EmployHomeModel>& rows() const { return rows_; }
  // The row at `index`, or none.
  const EmployHomeModel* row(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < rows_.size() ? &rows_[static_cast<std::size_t>(index)] : nullptr;
  }

 private:
  std::vector<EmployHomeModel> rows_;
  // The rows listed before the page taken last.
  std::size_t kept_ = 0;
  ListPaging paging_;
};
