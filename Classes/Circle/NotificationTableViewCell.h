#pragma once
// One circle notice, 108 points high: the author's photo on the left, the name and, at the
// right, the time; the notice's text under the name; the post's text on a grey strip below.
// In the real-name list the photo and the name are buttons that name the author.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Circle/NOTInformation.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui

class NotificationTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "NotificationTableViewCell";
  static constexpr double kHeight = 108;
  // The author's id, as the notice names it.
  using AuthorBlock = std::function<void(const std::string& userid)>;

  // A new row, built.
  static std::shared_ptr<NotificationTableViewCell> create();
  // A row of `table` waiting for reuse, or a new one.
  static std::shared_ptr<NotificationTableViewCell> cellWithTableView(ui::TableView& table);
  NotificationTableViewCell();

  // A reused row loses the author buttons of its last notice.
  void prepareForReuse() override;

  // Fills the row from `notice`.
  void setNotice(const NOTInformation& notice);
  // Buttons over the photo and the name, each calling `tapped` with the author's id; none
  // for a notice without an author's id. Called after setNotice.
  void addAuthorButtons(AuthorBlock tapped);

  const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<ui::Label>& dianzanLabel() const { return dianzanLabel_; }
  const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
  const std::shared_ptr<ui::View>& contentStrip() const { return contentStrip_; }

 private:
  void awakeFromNib();
  std::shared_ptr<ui::Button> authorButton(const ui::View& over);

  NOTInformation notice_;
  AuthorBlock tapped_;
  std::vector<std::shared_ptr<ui::Button>> authorButtons_;
  std::shared_ptr<ui::ImageView> headImage_;
  ImageViewLoader headLoader_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Label> dianzanLabel_;
  std::shared_ptr<ui::View> contentStrip_;
  std::shared_ptr<ui::Label> contentLabel_;
};
