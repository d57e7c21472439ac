#pragma once
// The small drop-down box of the literature screens: its choice as a short title with an
// arrow; a tap opens the list of choices under it in the host's view (`supView`), a chosen
// row becomes the title, closes the list and is reported to the delegate. Three styles: the
// bubble (`isFir`, a list as wide as the box, 9 rows high), the sort box (`isThird`, 3 rows,
// "相关度" while `defaultIndex` is 0) and the plain one (across the screen, 4 rows). A box
// tagged kYearTag is instead a year-range picker from 1998 to the current year under a bar
// with "取消" and "确定". Among the boxes of one host view one list is open at a time. The
// box last tapped, chosen in or closed leaves its title in the user default "titleLabel",
// which every box shares and reads to mark the current row.
//
// The host sets the configuration, calls defaultSettings() once and adds the box to its view.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Literature/ComboBoxViewDelegate.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
class PickerView;
class TableView;
}  // namespace ui

class ComboBoxView : public ui::View,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public ui::PickerViewDataSource,
                     public ui::PickerViewDelegate {
 public:
  static constexpr int kYearTag = 1001;
  static constexpr int kCancelTag = 10001;
  static constexpr int kConfirmTag = 10002;
  static constexpr int kRowLabelTag = 1000;
  static constexpr int kFirstYear = 1998;
  static constexpr double kAnimationSeconds = 0.3;
  static constexpr double kDeselectSeconds = 0.2;
  static constexpr double kMessageSeconds = 0.5;
  static constexpr double kBubbleGap = 8;
  static constexpr double kYearBarHeight = 30;
  static constexpr double kYearPickerHeight = 112;
  static constexpr const char* kTitleKey = "titleLabel";
  static constexpr const char* kCellIdentifier = "cellIndentifier";

  static std::shared_ptr<ComboBoxView> create(ui::Rect frame);
  explicit ComboBoxView(ui::Rect frame);

  // Configuration, before defaultSettings().
  std::vector<std::string> titlesList;
  int defaultIndex = 0;
  double tableHeight = 0;
  std::string arrowImgName;
  std::weak_ptr<ComboBoxViewDelegate> delegate;
  std::weak_ptr<ui::View> supView;
  bool isFir = false;
  bool isThird = false;
  // The confirmed years: start and end, four digits each.
  std::function<void(const std::string&, const std::string&)> blockStr;
  // The list opened (false, its frame) or closed (true, the area below the box).
  std::function<void(bool hidden, const ui::Rect& rect)> viewHidden;

  // Builds the box; 0 draws a thin grey border around it.
  void defaultSettings(int border);
  // Opens the list when closed, closes it when open.
  void tapAction();
  // Keeps the title as the current choice and closes the list when open; never opens it.
  void hiddenAction();
  // Closes every other open box of the host view.
  void closeOtherCombox();
  // Reloads the list and shows the title at `defaultIndex` again.
  void reloadData();
  // The year bar's "取消" and "确定".
  void btnClickAction(ui::Button& button);
  void deSelectedRow();
  // The year range back to 1998 and the current year.
  void initString();
  // Closes the list with its animation, telling neither the host nor the shared title.
  void closeQuietly();

  std::string title() const;
  void setTitle(const std::string& title);
  bool isOpen() const { return isOpen_; }
  // A host closes a box by setting this and calling tapAction() or hiddenAction().
  void setIsOpen(bool open) { isOpen_ = open; }
  bool isSelect() const { return isSelect_; }
  const std::string& result1() const { return result1_; }
  const std::string& result3() const { return result3_; }
  const std::shared_ptr<ui::TableView>& listTable() const { return listTable_; }
  const std::shared_ptr<ui::View>& blackView() const { return blackView_; }

  // The calendar year of the clock's day in the device's time zone.
  static int currentYear();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

 private:
  void storeTitle() const;
  // The closing animation; `tellHost` calls viewHidden.
  void close(bool tellHost);
  void open();
  void turnArrow();
  double openHeight() const;
  ui::Rect belowBox() const;
  std::vector<std::string>* wheel(int component);
  void buildYearPicker();

  bool isOpen_ = false;
  bool isSelect_ = false;
  std::shared_ptr<ui::Button> button_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::ImageView> arrow_;
  std::shared_ptr<ui::TableView> listTable_;
  std::shared_ptr<ui::ImageView> imageview_;
  std::shared_ptr<ui::View> blackView_;
  std::shared_ptr<ui::PickerView> pickerview_;
  std::shared_ptr<ui::View> BGview_;
  std::vector<std::string> dataArr_;
  std::vector<std::string> dataArrOne_;
  std::vector<std::string> dataArrTow_;
  std::string result1_;
  std::string result2_;
  std::string result3_;
  std::string date_;
};
