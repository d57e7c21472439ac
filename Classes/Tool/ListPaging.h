#pragma once
// How a list the server hands out page by page asks for its pages, and which answers it takes.
// The page to ask next follows the last page taken in, never the rows held (a short or
// repeating page would make that a page already loaded). A first page (the opening, a pull-down,
// a new query) starts a generation; a next page continues the one of the rows it follows, and
// its answer is taken only while no newer first page has been taken since and it is still the
// page after the last one: a next page sent before a newer page 1, or asked twice, is dropped.
// A failure changes nothing, so the same page is asked again. Whether more pages follow is what
// the last page taken said, and the footer shows it.

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Tool/ApiPage.h"
#include "Tool/RequestGeneration.h"
#include "base/Value.h"

namespace ui {
class RefreshFooter;
class TableView;
}  // namespace ui

class ListPaging {
 public:
  static constexpr int kFirstPage = 1;

  struct Request {
    RequestGeneration::Ticket ticket = 0;
    int page = kFirstPage;
    bool next = false;
    // The first pages taken in when the request was sent.
    int firstPagesBefore = 0;
  };

  // Page 1, in a new generation: every answer on its way goes stale.
  Request first();
  // The page after the last one taken in, in the current generation.
  Request next();
  // The page that comes next: page 1, in a new generation, while the list starts again (nothing
  // taken since it was cleared), otherwise the page after the last one taken.
  Request ask() { return nextPage() == kFirstPage ? first() : next(); }
  // Whether the answer to `request` may still be applied.
  bool isCurrent(const Request& request) const;
  // An answer to `request` came: the list is free for the next load when it is the latest
  // generation's. Whether the answer may be applied.
  bool arrived(const Request& request);
  // Every answer on its way goes stale and no load is out (the list was cleared, read from its
  // kept copy, or the search ended).
  void drop();

  // The pages up to `lastPage` stand as taken (the list starts again, or resumes where it was
  // left): every answer on its way goes stale, and the page after comes next.
  void resumeAfter(int lastPage);
  // The rows were taken away (a new query): every answer on its way goes stale, and page 1
  // comes next.
  void clear() { resumeAfter(0); }
  // Rows read from elsewhere (a kept copy) replace the list instead of a first page: every
  // answer on its way goes stale, and the rows count as what they are, so the next page asked
  // is the one holding the row after them: the page after the whole pages of `pageSize` they
  // fill. A partial page among them (25 rows in pages of 20: the last five are the first of
  // page 2) is asked again, since rows may have joined it since the copy was kept; the rows of
  // it already listed are skipped by id (`takeById`), so none is listed twice. Fewer rows than
  // a page ask for page 1, whose answer replaces them.
  void readRows(std::size_t rows, int pageSize);

  // The accepted page of `request` is taken in: it is the last page, and `more` says whether
  // more pages follow.
  void took(const Request& request, bool more);

  // Takes the accepted `page` of `request` into `listed`: a first page (or page 1 asked as the
  // next page, after a copy shorter than a page) replaces the rows, a next page adds them after.
  // Lists whose rows carry ids take their pages by id (`takeById`, `takeOfTotalById`).
  template <typename Row>
  void take(const Request& request, std::vector<Row>& listed, const ApiPage<Row>& page) {
    take(request, listed, page.rows, page.more);
  }
  template <typename Row>
  void take(const Request& request, std::vector<Row>& listed, const std::vector<Row>& rows, bool more) {
    if (replaces(request)) listed.clear();
    listed.insert(listed.end(), rows.begin(), rows.end());
    took(request, more);
  }
  // As `take`, where more pages follow while fewer rows are listed than `total`, the number of
  // rows in all.
  template <typename Row>
  void takeOfTotal(const Request& request, std::vector<Row>& listed, const std::vector<Row>& rows, long long total) {
    if (replaces(request)) listed.clear();
    listed.insert(listed.end(), rows.begin(), rows.end());
    took(request, static_cast<long long>(listed.size()) < total);
  }
  // As `take`, for rows with ids (`idOf(row)`, a text or a number): a row is added only where
  // its id is not listed yet (a page that moved on the server, or asked again after a kept
  // copy, repeats rows); a row without an id (empty, or 0) is always added. `listed` and
  // `rows` are lists of the same rows: vectors, or a reply's list (`base::Value`).
  template <typename List, typename Rows, typename IdOf>
  void takeById(const Request& request, List& listed, const Rows& rows, bool more, IdOf&& idOf) {
    if (replaces(request)) listed.clear();
    appendNew(listed, rows, idOf);
    took(request, more);
  }
  template <typename Row, typename IdOf>
  void takeById(const Request& request, std::vector<Row>& listed, const ApiPage<Row>& page, IdOf&& idOf) {
    takeById(request, listed, page.rows, page.more, idOf);
  }
  // As `takeOfTotal`, by id as `takeById`.
  template <typename Row, typename IdOf>
  void takeOfTotalById(const Request& request, std::vector<Row>& listed, const std::vector<Row>& rows,
                       long long total, IdOf&& idOf) {
    if (replaces(request)) listed.clear();
    appendNew(listed, rows, idOf);
    took(request, static_cast<long long>(listed.size()) < total);
  }
  // Adds to `listed` the rows of `rows` whose id is not listed yet; how many were
  // added. The ids listed are kept here from page to page, so a page costs its own rows, not
  // every row listed before it. They are counted again from `listed` only when it is not the
  // list they were kept for: another list, or one whose rows changed otherwise than by pages
  // taken here (cleared, a row removed or put first, read from a kept copy), as told by its
  // length, its first and last ids, and a list started again (`clear`, `readRows`,
  // `resumeAfter`).
  template <typename List, typename Rows, typename IdOf>
  std::size_t appendNew(List& listed, const Rows& rows, IdOf&& idOf) {
    const auto textOf = [&idOf](const auto& row) { return idText(idOf(row)); };
    if (!listedIds_.keeps(listed, textOf)) {
      listedIds_.ids.clear();
      for (const auto& row : listed)
        if (std::string id = textOf(row); !id.empty()) listedIds_.ids.insert(std::move(id));
    }
    const std::size_t added = appendNew(listed, listedIds_.ids, rows, textOf);
    listedIds_.keep(listed, textOf);
    return added;
  }
  // An id as a text: a number in decimal, and 0 as none (empty).
  template <typename Id>
  static std::string idText(const Id& id) {
    if constexpr (std::is_arithmetic_v<Id>)
      return id == Id{} ? std::string() : std::to_string(id);
    else
      return std::string(id);
  }
  // The id of a row that is a reply's dictionary: its member `key` as a text, numbers
  // included; empty when missing.
  static auto idMember(const char* key) {
    return [key](const base::Value& row) { return base::stringMember(row, key); };
  }

  // The page a next page asks for.
  int nextPage() const { return lastPage_ + 1; }
  // The last page taken in; 0 before the first.
  int lastPage() const { return lastPage_; }
  // Whether the last page taken in said more pages follow.
  bool more() const { return more_; }
  // Whether a load of the latest generation is out.
  bool isLoading() const { return loading_; }

  // The footer is shown while more pages follow.
  void showFooter(ui::RefreshFooter* footer) const;

  // Whether the answer to `request` replaces the rows listed: a first page does, and so does
  // page 1 asked as a next page.
  static bool replaces(const Request& request) { return !request.next || request.page == kFirstPage; }

  // Shows in `table` the rows of `section` once a page was taken in: the first `kept` rows
  // were listed before it (none when it replaced them) and `listed` rows are listed now. Rows
  // added under those the table holds are inserted, so the table asks for them alone (their
  // heights and cells) and a page costs its own rows; anything else (rows replaced, a table
  // that does not hold the rows kept) loads the table afresh.
  // With `redrawsLast`, the row that was last before the page is asked again with it: a row
  // drawn as the last one (its closing line) is no longer last.
  static void showRows(ui::TableView& table, int section, std::size_t kept, std::size_t listed,
                       bool redrawsLast = false);
  // As showRows, where each row is a section of its own, from `firstSection` on.
  // `changed` names sections among the kept ones whose rows the page changed (a category
  // closed by it): they alone are asked again with it.
  static void showSections(ui::TableView& table, int firstSection, std::size_t kept, std::size_t listed,
                           const std::vector<int>& changed = {});
  // As showRows, for rows grouped in sections: `kept` the rows each section held before the
  // page (nothing when it replaced them), `listed` the rows each holds now. A page adds rows
  // under those of the kept sections and sections after them.
  static void showGrouped(ui::TableView& table, const std::vector<std::size_t>& kept,
                          const std::vector<std::size_t>& listed);

 private:
  // appendNew with `held` the ids of `listed` (brought up to date here).
  template <typename List, typename Held, typename Rows, typename IdOf>
  static std::size_t appendNew(List& listed, Held& held, const Rows& rows, IdOf&& idOf) {
    using Id = std::decay_t<std::invoke_result_t<IdOf&, const typename Rows::value_type&>>;
    const std::size_t before = listed.size();
    for (const auto& row : rows) {
      Id id = idOf(row);
      if (id == Id{} || held.insert(std::move(id)).second) listed.push_back(row);
    }
    return listed.size() - before;
  }
  // The ids of the rows of one list, and what that list was when they were last brought up
  // to date.
  struct ListedIds {
    std::unordered_set<std::string> ids;
    const void* list = nullptr;
    std::size_t rows = 0;
    std::string first;
    std::string last;

    template <typename List, typename IdOf>
    bool keeps(const List& listed, IdOf& idOf) const {
      if (list != &listed || rows != listed.size()) return false;
      return listed.empty() || (idOf(*listed.begin()) == first && idOf(*std::prev(listed.end())) == last);
    }
    template <typename List, typename IdOf>
    void keep(const List& listed, IdOf& idOf) {
      list = &listed;
      rows = listed.size();
      first = listed.empty() ? std::string() : std::string(idOf(*listed.begin()));
      last = listed.empty() ? std::string() : std::string(idOf(*std::prev(listed.end())));
    }
    void forget() { list = nullptr; }
  };

  RequestGeneration generation_;
  ListedIds listedIds_;
  int lastPage_ = 0;
  int firstPagesTaken_ = 0;
  bool more_ = false;
  bool loading_ = false;
};
