#pragma once
// The home of the question area, "问题广场": the server's columns on a bar, one page per
// column (a question list, or the phone column as the second of four), counts on the
// columns of questions put to the doctor and of follow-ups, and a drawer from the right
// with the doctor's replies, discovery, department correction and settings. A push notice
// opens it on the column of questions put to the doctor or of follow-ups.

#include <memory>
#include <string>
#include <vector>

#include "Questions/QuestionAreaColumnModel.h"
#include "Questions/QuestionColumnsScreen.h"
#include "Questions/QuestionsApi.h"
#include "Tool/BasicViewController.h"
#include "ui/ScrollViewDelegate.h"

namespace base {
struct Notification;
}
namespace ui {
class BadgeBarButtonItem;
class Button;
class Label;
class ScrollView;
class View;
}  // namespace ui
class BadgeView;

class QuestionAreaViewController : public BasicViewController,
                                   public QuestionColumnsScreen,
                                   public ui::ScrollViewDelegate {
 public:
  // Which column the screen starts on.
  enum PushType { kFirstColumn = 0, kQuestionsToMe = 1, kFollowUps = 2 };
  static constexpr double kDrawerWidth = 130;
  static constexpr double kBarHeight = 45;

  // The column selected when the column bar is built: 0 the menu's `first`, 1 the
  // second-to-last ("对我提问"), 2 the last ("对我追问"); a column the menu does not have
  // falls back to `first`, kept within the menu.
  void setPushType(int pushType) { pushType_ = pushType; }
  int pushType() const { return pushType_; }
  const std::string& indexName() const override { return indexName_; }

  // Reads the doctor's rejected replies again (the doctor's replies do on their way back).
  void reloadMyReplyBadge();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  ~QuestionAreaViewController() override;

 private:
  void requestMenu();
  void menuLoaded(const QuestionsApi::Menu& menu);
  void buildColumnBar();
  void buildPages(int start);
  void selectColumn(int index);
  void onClickButton(ui::Button& button);
  // The count of the doctor's rejected replies on the drawer and the bar button.
  void applyBackNum(int backNum);
  void reloadBadgeView(const base::Notification& notification);
  void setBadgeView();
  void showBadge(int tag, int count);
  void buildDrawer();
  void toggleDrawer();
  void openDrawer();
  void closeMenu();
  void onclickRightDrawerButton(ui::Button& button);
  void placeViews();
  bool isDrawerOpen() const { return columnViewLeading_ != 0; }

  int pushType_ = kFirstColumn;
  std::string indexName_;
  int first_ = 0;
  std::vector<QuestionAreaColumnModel> columnArray_;
  std::vector<std::shared_ptr<ui::View>> pages_;
  std::shared_ptr<ui::View> columnView_;
  std::shared_ptr<ui::ScrollView> questionScrollView_;
  std::shared_ptr<ui::View> rightdDrawerView_;
  std::shared_ptr<ui::View> changeDepartmentView_;
  std::shared_ptr<ui::View> settingsEntry_;
  std::shared_ptr<ui::Label> myReplyNumberLabel_;
  std::shared_ptr<ui::View> fullView_;
  std::shared_ptr<ui::BadgeBarButtonItem> rightItem_;
  // The drawer's offsets: the bar and pages move left by the drawer's width while it is open.
  double columnViewLeading_ = 0;
  double rightViewTrailing_ = -kDrawerWidth;
  double setViewTopConstrant_ = 0;
};
