#pragma once
// The one search screen of the news and the reference handbooks, chosen by the kind word
// its opener sets in `flag`: "consult" searches the news, "pill" the drug reference,
// "checkBook" the examination handbook, "guide" the clinical guides. An opener of another
// subsystem may hand it a search source of its own (the job centre's job search, for
// "employ"): then the source's rows are listed and a tap opens what the source says; without
// one, "employ" finds nothing. A search bar over a table of titles, twenty a page: pull down to
// search again from the first page, pull up for the next. A query is always under 40
// characters (an ASCII character counts half): a longer text, pasted most often, is taken
// cut to that, in the bar too. A row opens its item; a guide is first readied for its PDF
// download.
//
// Only the newest request counts: a reply of an earlier query or page that comes after a
// new one went out is dropped.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "News/NewsApi.h"
#include "News/NewsScreens.h"
#include "References/ReferencesScreens.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/ListPaging.h"
#include "base/Value.h"
#include "ui/SearchBarDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class SearchBar;
class TableView;
}  // namespace ui
struct ClinicGuideModel;

class SearchController : public BasicViewController,
                         public ui::SearchBarDelegate,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public MultiTaskModelDelegate {
 public:
  static constexpr double kRowHeight = 44;
  // A text of this many characters (textLimitLength) is cut under it.
  static constexpr double kLongestQuery = 40;
  static constexpr double kMessageSeconds = 0.5;

  // Set by the opener before the screen is shown.
  const std::string& flag() const { return flag_; }
  void setFlag(std::string flag) { flag_ = std::move(flag); }
  // The handbook channel; 0 when not set.
  int channel() const { return channel_; }
  void setChannel(int channel) { channel_ = channel; }
  // The opener's own search, in place of the kind's.
  void setSearchSource(NewsScreens::SearchSource source) { source_ = std::move(source); }
  const std::string& placeholderText() const { return placeholderText_; }
  void setPlaceholderText(std::string text) { placeholderText_ = std::move(text); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewDidAppear(bool animated) override;

  // Asks for the page the counter names.
  void searchConsultList();
  // Shows the no-results view in place of the table.
  void addSubViewWithoutData();

  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  void textDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  // A result: the row as the server sent it, for a guide its record, for a source's row
  // what a tap opens.
  struct Result {
    base::Value row;
    std::shared_ptr<ClinicGuideModel> guide;
    std::function<std::shared_ptr<ui::ViewController>()> open;
  };

  // Page 1 of the query, or the page after the last one taken in.
  void search(bool first);
  std::optional<Result> resultOf(const base::Value& row, std::size_t index);
  void receivedFromSource(const ListPaging::Request& request,
                          const ApiAnswer<NewsScreens::SearchSource::Rows>& answer);
  void received(const ListPaging::Request& request, const ApiAnswer<NewsApi::ArticlePage>& answer);
  void accepted(const ListPaging::Request& request, const NewsApi::ArticlePage& answer);
  void endRefreshing();
  void removeContainView();
  void openGuide(const std::shared_ptr<ClinicGuideModel>& guide);

  std::string flag_;
  int channel_ = 0;
  std::string placeholderText_;
  NewsScreens::SearchSource source_;
  // The rows of the source's page being taken in, whose openers the results keep.
  NewsScreens::SearchSource::Rows sourceRows_;

  std::string userID_;
  std::string context_;
  std::vector<Result> arrSearchList_;
  ListPaging paging_;
  bool focused_ = false;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::TableView> tbSearch_;
  std::shared_ptr<ui::View> contentView_;
};
