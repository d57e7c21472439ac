#pragma once
// The settings of the "我的" tab: account and security, message settings, the cache clearing
// with the cache's size, help and feedback, about, and under them the log-out button.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui

class SettingViewController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
 public:
  // The log-out button's frame in the footer of a screen `width` points wide.
  static ui::Rect logoutFrame(double width);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  // The cache clearing: shows the current size, empties the caches and tells how it went.
  void clearMememary();
  // The log-out (the button's action), asked first when it discards an unsent post
  // (AccountSession::confirmLogOut); a second touch meanwhile does nothing.
  void logout();

 private:
  std::vector<std::vector<std::string>> sections_;
  // The cache row's size text.
  std::string cacheText_;
  std::weak_ptr<ui::Label> lbData_;
  std::shared_ptr<ui::TableView> tbSetting_;
};
