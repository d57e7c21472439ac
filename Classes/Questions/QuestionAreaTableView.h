#pragma once
// One column of questions, paged ten at a time: on the question area's home (the questions
// waiting in the column), on the doctor's replies (the doctor's replies in one state) or
// on an expert's replies (all of them, one list). The list keeps its column's code for
// good, loads its own pages, and opens a row's question in the detail. The columns of the
// home and of the doctor's replies refresh whenever a question changed ("reload"); on the
// home their refreshes tell the home how many questions the column holds ("reloadBadgeView").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Questions/QuestionListOneModel.h"
#include "Questions/QuestionsApi.h"
#include "Tool/ListPaging.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

class NoDataView;

class QuestionAreaTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // Which screen the list stands on: the commands, row keys and openings differ.
  enum class Place { Home, MyReplies, ExpertReplies };

  static std::shared_ptr<QuestionAreaTableView> create(ui::Rect frame, Place place, std::string act);
  QuestionAreaTableView(ui::Rect frame, Place place, std::string act);

  const std::string& act() const { return act_; }
  const std::vector<QuestionListOneModel>& questionListArray() const { return questionListArray_; }

  // The first page of a home column: nothing while the doctor has the question area off.
  void getHomeColumnAllData();
  // The first page of a column of the doctor's replies.
  void getMyReplyData();
  // Starts the pull-down header, which refreshes the list.
  void tableHeaderBeginRefresh();
  // The first page again, in place of the rows held.
  void beginRefresh();
  // The page after the last one loaded.
  void loadMore();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  enum class Load { First, Refresh, More };

  // The phone column takes questions by its own button, never by a list.
  bool isPhoneColumn() const;
  void request(int page, ApiDone<QuestionsApi::Page> done);
  void send(Load load);
  void received(Load load, const ListPaging::Request& request, const ApiAnswer<QuestionsApi::Page>& answer);
  void showRows();
  // The no-data view in front while the list holds no row.
  void applyNoDataRule();
  void showNoData();
  void postCount(const std::string& number);

  Place place_;
  std::string act_;
  std::vector<QuestionListOneModel> questionListArray_;
  ListPaging paging_;
  std::shared_ptr<NoDataView> noDataView_;
};
