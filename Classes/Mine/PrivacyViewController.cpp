/*
 * Fills a grouped table from a fixed list of titles, giving each title a section of its own with a
 * single row. The section index, not the row, therefore picks the text of a cell. The list is
 * filled before the table gets its data source, so the section count is right from the table's
 * first question on.
 */
#include "Mine/PrivacyViewController.h"

#include "Mine/MineTexts.h"
#include "Tool/MessageSettingTableViewCell.h"
#include "ui/Label.h"
#include "ui/TableView.h"

void PrivacyViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(MineTexts::Privacy::kTitle);
  topArray_ = {"通过手机号码可以找到我", "通过VeskoID搜索到我", "向我推荐通讯录好友", "加我为好友时需要消息认证"};
  auto self = selfAs<PrivacyViewController>();
  table_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  table_->setDataSource(self);
  table_->setDelegate(self);
  view()->addSubview(table_);
}

int PrivacyViewController::numberOfSections(ui::TableView&) { return static_cast<int>(topArray_.size()); }

int PrivacyViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> PrivacyViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<MessageSettingTableViewCell>(
      table.dequeueReusableCell(MessageSettingTableViewCell::kReuseIdentifier));
  // The cast gives null both when no cell waits for reuse and when one of another class comes
  // back; either way a new cell is made.
  if (!cell) cell = std::make_shared<MessageSettingTableViewCell>();
  cell->titleLabel()->setText(topArray_.at(static_cast<std::size_t>(path.section)));
  return cell;
}

std::optional<double> PrivacyViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 44; }

std::optional<double> PrivacyViewController::heightForHeaderInSection(ui::TableView&, int) { return 16; }

// Next to no footer, so the gap between two rows is in effect the header's 16.
std::optional<double> PrivacyViewController::heightForFooterInSection(ui::TableView&, int) { return 0.01; }
