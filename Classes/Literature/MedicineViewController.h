#pragma once
// "医学文献", the page of one literature record: its title, bibliographic lines and abstract,
// the collect button in the navigation bar, and a bottom bar with the record's title and the
// full-text button, which opens the doctor's finished download or goes on to the paid
// download. A visitor reads the page; collecting and downloading ask him to log in. One
// collect request at a time.

#include <memory>
#include <string>

#include "Literature/ArticleMode.h"
#include "Literature/articleDetailMode.h"
#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class Label;
class ScrollView;
class View;
}  // namespace ui

class MedicineViewController : public BasicViewController {
 public:
  static constexpr double kBarHeight = 47;
  static constexpr int kDownloadTag = 1001;

  const ArticleMode& model() const { return model_; }
  // The record to show; only its ArticleID and DBID are read. Set before the page is pushed.
  void setModel(ArticleMode model) { model_ = std::move(model); }
  bool isCollectList() const { return isCollectList_; }
  // Opened from the collected literature: a removal from the collection closes the page.
  void setIsCollectList(bool collected) { isCollectList_ = collected; }
  // The record's details once the server gave them; also the task of its full text.
  const std::shared_ptr<articleDetailMode>& DetailModel() const { return DetailModel_; }

  // The title the bottom bar shows: the whole title under nine characters, else its first
  // eight and "...".
  static std::string barTitle(const std::string& title);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void requestDeatilConnection();
  void downLoadAction(ui::Button& sender);
  void collectAction();

 private:
  void initUIlabel();
  void showCollected();
  void showDownloadTitle();
  void requestDeatilCOLLECTIONConnection();
  void presentLogin();
  bool isVisitor() const;

  ArticleMode model_;
  bool isCollectList_ = false;
  std::shared_ptr<articleDetailMode> DetailModel_;
  bool collecting_ = false;

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::View> bgOne_;
  std::shared_ptr<ui::View> bgTow_;
  std::shared_ptr<ui::Label> samplelabel_;
  std::shared_ptr<ui::View> bottomBar_;
  std::shared_ptr<ui::Label> barTitleLabel_;
  std::shared_ptr<ui::Button> downLoadBtn_;
  std::shared_ptr<ui::Button> collectButton_;
};
