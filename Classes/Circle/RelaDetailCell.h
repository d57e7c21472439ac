#pragma once
// A comment row of a real-name post: "author：text", or "author回复addressee：text" for a
// reply, the names in the accent colour and tappable. A tap on a name runs the friend test
// and hands the doctor's id and the friend flag to the owner, which opens the card.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Circle/CommentSecondModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui

class RelaDetailCell : public ui::TableViewCell {
 public:
  // The doctor's id and "1" for a friend, "0" otherwise.
  using DetailBlock = std::function<void(long long userid, const std::string& friendFlag)>;
  static constexpr const char* kIdentifier = "TableSampleIdentifier";
  // The name zones, at fixed places whatever the names' lengths.
  static constexpr double kAuthorZoneX = 16;
  static constexpr double kAddresseeZoneX = 86;

  static std::shared_ptr<RelaDetailCell> cellWithTableView(ui::TableView& table);
  RelaDetailCell();

  void setCommMode(CommentSecondModel comment) { CommMode_ = std::move(comment); }
  const CommentSecondModel& CommMode() const { return CommMode_; }
  void setIsTouser(bool value) { isTouser_ = value; }
  void setDetail(DetailBlock block) { detail_ = std::move(block); }
  void setIndexPath(long index) { indexPath_ = index; }
  long indexPath() const { return indexPath_; }

  // Lays the row out for `comment`, replacing an earlier layout.
  void relaNameDetailView(const CommentSecondModel& comment);
  // A name zone's tap: the friend test for the author (tag 1001) or the addressee (1002).
  void pushPersonViewCOntroller(ui::Button& button);
  void getFriendList(const std::string& tag);

  const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
  const std::vector<std::shared_ptr<ui::Button>>& nameZones() const { return nameZones_; }

  // The row's text: with "回复" and the addressee for a reply.
  static std::string textOf(const CommentSecondModel& comment, bool reply);
  // The text's height without its blanks, plus 5.
  static double getCellHeightComment(const CommentSecondModel& comment);

 private:
  CommentSecondModel CommMode_;
  bool isTouser_ = false;
  DetailBlock detail_;
  long indexPath_ = 0;
  std::shared_ptr<ui::Label> contentLabel_;
  std::vector<std::shared_ptr<ui::Button>> nameZones_;
};
