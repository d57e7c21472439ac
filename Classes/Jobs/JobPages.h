#pragma once
// The rows of a paged job list and which page comes next. Pages are counted, not guessed
// from the rows held (a removal would make the next page one already loaded); a row whose
// job is already held is not listed twice; only the newest request counts, so a next page
// that comes back after a first page replaced the rows is dropped.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Jobs/EmployHomeModel.h"
#include "Jobs/JobsApi.h"
#include "Tool/RequestGeneration.h"

class JobPages {
 public:
  static constexpr int kFirstPage = 1;

  struct Request {
    RequestGeneration::Ticket ticket;
    int page;
    bool more;
  };
  // A first page (a new generation) or the page after the last one taken in.
  Request start(bool more) { return {generation_.start(more), more ? lastPage_ + 1 : kFirstPage, more}; }
  // Whether the answer to `request` may still be applied.
  bool isCurrent(const Request& request) const {
    return generation_.isLatest(request.ticket) && (!request.more || request.page == lastPage_ + 1);
  }

  // Takes in an accepted page: a first page replaces the rows. Whether a next page may follow.
  bool take(const Request& request, const JobsApi::JobPage& page) {
    if (!request.more) {
      rows_.clear();
      held_.clear();
    }
    for (const auto& job : page.rows)
      if (held_.insert(job.jobId).second) rows_.push_back(job);
    lastPage_ = request.page;
    return request.more ? static_cast<int>(rows_.size()) < page.count : page.count > JobsApi::kPageSize;
  }

  // Takes the job out; the index of its row, or -1 when it is not held.
  int remove(const std::string& jobId) {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const EmployHomeModel& job) { return job.jobId == jobId; });
    if (found == rows_.end()) return -1;
    const int index = static_cast<int>(found - rows_.begin());
    rows_.erase(found);
    held_.erase(jobId);
    return index;
  }

  const std::vector<EmployHomeModel>& rows() const { return rows_; }
  // The row at `index`, or none.
  const EmployHomeModel* row(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < rows_.size() ? &rows_[static_cast<std::size_t>(index)] : nullptr;
  }

 private:
  std::vector<EmployHomeModel> rows_;
  std::set<std::string> held_;
  int lastPage_ = 0;
  RequestGeneration generation_;
};
