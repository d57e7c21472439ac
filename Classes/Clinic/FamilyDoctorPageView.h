#pragma once
// What the two pages of the family-doctor screen share: a paged list in a view of the page,
// the page as its data source and delegate, a pull-down header and a pull-up footer (hidden
// until a reply says more pages follow), and the list's paging (`ListPaging`). A first load or
// a pull-down asks for page 1 and replaces the rows; a pull-up asks for the page after the
// last one taken in and appends. A reply the paging drops only stops its header or footer.

#include <memory>
#include <string>
#include <vector>

#include "Tool/ApiAnswer.h"
#include "Tool/ListPaging.h"
#include "Tool/ScreenMessage.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/View.h"

class FamilyDoctorPageView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  enum class Load { First, Refresh, More };

  // The pull-down: page 1 again, in place of the rows held.
  void beginRefresh() { send(Load::Refresh); }
  // The pull-up: the page after the rows held.
  void loadMore() { send(Load::More); }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

  // Tapping a row only takes the selection away again.
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 protected:
  explicit FamilyDoctorPageView(ui::Rect frame);

  // Puts the list at `frame` in the page, with the page as its data source and delegate and
  // the header and footer attached. Called once the page is held by a shared pointer.
  void setUpTable(ui::Rect frame);

  virtual void send(Load load) = 0;
  // The page a load asks for: page 1, or the page after the last one taken in for a pull-up.
  ListPaging::Request start(Load load) { return load == Load::More ? paging_.next() : paging_.first(); }
  // Whether the reply to `request` is dropped.
  bool isStale(const ListPaging::Request& request) { return !paging_.arrived(request); }
  // Takes an accepted page into `rows`.
  template <typename Row>
  void take(const ListPaging::Request& request, std::vector<Row>& rows, const ApiPage<Row>& page) {
    paging_.take(request, rows, page);
  }
  // The header of a pull-down or the footer of a pull-up stops; a first load touches neither.
  void stop(Load load);
  // For an answer that was not accepted: stops the load and shows the refusal's text or the
  // network alert (nothing for a refusal without words). False, and nothing done, for an
  // accepted answer.
  template <typename T>
  bool endNotAccepted(Load load, const ApiAnswer<T>& answer) {
    if (answer.isAccepted()) return false;
    stop(load);
    ScreenMessage::showNotAcceptedQuietly(answer);
    return true;
  }
  // After an accepted page: the footer shows only while more pages follow; the list reloads
  // and the load stops.
  void endAccepted(Load load);

 private:
  std::shared_ptr<ui::TableView> tableView_;
  ListPaging paging_;
};
