#pragma once
// The praise names row under a real-name post: a small praise icon and the nicknames of the
// first five praisers as links, "等N人" after them from six praises on. A tap on a name runs
// the friend test for the first praiser of that name and hands the id and the friend flag
// to the owner. While the real-name feed is dragged ("Scroll" to "ScrollEnd") the names
// take no taps.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Circle/PraiseModel.h"
#include "Circle/RelaNameDetailMode.h"
#include "Circle/RelaNameMode.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class LinkedTextView;
class TableView;
}  // namespace ui

class RelaPraiseCell : public ui::TableViewCell {
 public:
  using UserInforBlock = std::function<void(long long userid, const std::string& friendFlag)>;
  static constexpr const char* kIdentifier = "RelaPraiseCell";
  static constexpr int kShownNames = 5;
  static constexpr int kManyPraises = 6;

  static std::shared_ptr<RelaPraiseCell> cellWithTableView(ui::TableView& table);
  RelaPraiseCell();

  void setModel(RelaNameMode post) { model_ = std::move(post); }
  void setDetaMode(RelaNameDetailMode post) { DetaMode_ = std::move(post); }
  void setIsDetail(bool value) { isDetail_ = value; }
  void setUserInfor(UserInforBlock block) { userInfor_ = std::move(block); }
  void setIndexPath(long index) { indexPath_ = index; }

  // Shows `praisers` with the praise count `praNum`, replacing an earlier fill.
  void initThePraiseUser(const std::vector<PraiseModel>& praisers, const std::string& praNum);
  // The height the feed gives the row of `post`.
  static double getPraiseCellHeight(const RelaNameMode& post);
  // What a praise row's height measures: the first six nicknames in reverse order, each
  // followed by `separator`; and that text followed by a count of three digits ("等123人"),
  // measured whatever the real count.
  static std::string measuringText(const std::vector<PraiseModel>& praisers, const char* separator);
  static std::string withMeasuredCount(const std::string& measuring);
  // The names text of a fill.
  static std::string namesText(const std::vector<PraiseModel>& praisers, const std::string& praNum);

  // The name tap: the first praiser of that nickname.
  void tapName(const std::string& nickname);
  void getFriendList(const std::string& userid);
  void scroll();
  void scrollEnd();

  const std::shared_ptr<ui::LinkedTextView>& linkedTextView1() const { return linkedTextView1_; }
  void prepareForReuse() override;

 private:
  void observeScrolling();
  void clear();

  RelaNameMode model_;
  RelaNameDetailMode DetaMode_;
  bool isDetail_ = false;
  UserInforBlock userInfor_;
  long indexPath_ = 0;
  std::vector<PraiseModel> userArray_;
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::LinkedTextView> linkedTextView1_;
};
