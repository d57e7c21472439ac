#pragma once
// The row of the IM contact list: a picture, a name and a thin bottom line. A long press
// anywhere on the row is reported to its delegate with the row's index path. The IM user
// search derives its row from it, and the IM search results show it where their owner
// gives no row of its own.

#include <memory>
#include <optional>
#include <string>

#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

namespace ui {
class GestureRecognizer;
class LongPressGestureRecognizer;
}  // namespace ui

class BaseTableCellDelegate {
 public:
  virtual ~BaseTableCellDelegate() = default;
  virtual void cellImageViewLongPressAtIndexPath(const ui::IndexPath& /*path*/) {}
};

class BaseTableViewCell : public ui::TableViewCell {
 public:
  static constexpr double kImageLeft = 10;
  static constexpr double kImageTop = 8;
  static constexpr double kImageSide = 34;
  static constexpr double kTextGap = 10;

  // A row whose long press is attached: what tables should make.
  static std::shared_ptr<BaseTableViewCell> create(Style style, std::string reuseIdentifier);
  BaseTableViewCell(Style style, std::string reuseIdentifier);

  std::shared_ptr<BaseTableCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BaseTableCellDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
  void setIndexPath(std::optional<ui::IndexPath> path) { indexPath_ = path; }
  std::shared_ptr<ui::View> bottomLineView() const { return bottomLineView_; }

  void layoutSubviews() override;
  // Reports the row once the press is recognised; the rest of the gesture says nothing.
  void headerLongPress(ui::GestureRecognizer& recognizer);

 protected:
  // The long press needs the row as a shared object: create() attaches it once made.
  void attachLongPress();

 private:
  std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
  std::weak_ptr<BaseTableCellDelegate> delegate_;
  std::optional<ui::IndexPath> indexPath_;
  std::shared_ptr<ui::View> bottomLineView_;
};
