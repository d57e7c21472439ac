#pragma once
// The page of one anonymous circle post, "动态详情", loaded once by the post's id when the
// page is built: the author's name and time, the whole text, the pictures and the action
// bar above the comments, each with its praise, page by page (pull-up for the next,
// pull-down for the first again). A failed load shows the placeholder while nothing is shown.
// Deleting the own post hands it to the feed that opened the page, which then closes.

#include <functional>
#include <memory>
#include <string>

#include "Circle/CircleApi.h"
#include "Circle/NiMode.h"
#include "Circle/RelaNameDetailMode.h"
#include "Circle/RelaNameMode.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
}  // namespace ui

class FalseReDetailViewController : public BasicViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
 public:
  // Hands the deleted post back to the feed that opened the page.
  using DeleteBlock = std::function<void(const RelaNameMode& post)>;
  static constexpr int kFirstCommentPage = 2;
  // What a comment row adds to its text's height.
  static constexpr double kRowRoom = 56;
  // What the header adds to its text's and pictures' heights.
  static constexpr double kHeaderRoom = 75;

  // Set before the page is shown.
  const RelaNameMode& mode() const { return mode_; }
  void setMode(RelaNameMode mode) { mode_ = std::move(mode); }
  const DeleteBlock& deleteSecond() const { return deleteSecond_; }
  void setDeleteSecond(DeleteBlock block) { deleteSecond_ = std::move(block); }

  void viewDidLoad() override;

  void requestConnection();
  void requestcommitList();

  const RelaNameDetailMode& model() const { return model_; }
  const NiMode& niMode() const { return niMode_; }
  int pageOne() const { return pageOne_; }
  const std::shared_ptr<ui::TableView>& TBTableView() const { return TBTableView_; }

  // The header's height for `post`: its text, its pictures and the fixed parts.
  static double headerHeight(const RelaNameDetailMode& post);

  int numberOfSections(ui::TableView&) override { return 1; }
  int numberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;

 private:
  void refresh();
  void postAnswered(const ApiAnswer<CircleApi::Detail>& answer);
  void deleteButtonAction(ui::Button& button);
  void praisePost();
  bool isShown() const { return !model_.id.empty(); }

  RelaNameMode mode_;
  DeleteBlock deleteSecond_;
  RelaNameDetailMode model_;
  NiMode niMode_;
  int pageOne_ = kFirstCommentPage;
  RequestGeneration pageRequests_;
  std::shared_ptr<ui::TableView> TBTableView_;
};
