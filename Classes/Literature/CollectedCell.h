#pragma once
// The row of the collection lists, 63 high: the collected item's title, 16 from both sides
// and centred; in removal mode a round mark 10 from the left shows whether the row is
// marked, and the title moves 30 to the right. A touch on the mark hands the row's item to
// the list, which flips the mark and redraws. The item shown is the slot the list's flag
// names: a guide, a drug, an examination, an article, or (no flag) a literature record.

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "Literature/collectMode.h"
#include "News/NewsScreens.h"
#include "References/ReferencesScreens.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
class LayoutConstraint;
class TableView;
class View;
}  // namespace ui

// A row's item in either collection list.
using CollectedItem = std::variant<std::shared_ptr<ClinicGuideModel>, std::shared_ptr<PharmaThirdModel>,
                                   std::shared_ptr<SubCheckBookModel>, std::shared_ptr<ArticleModel>,
                                   std::shared_ptr<collectMode>>;

class CollectedCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CollectedCell";
  static constexpr double kHeight = 63;
  static constexpr double kRestInset = 16;
  static constexpr double kShift = 30;
  static constexpr double kMarkSide = 22;
  static constexpr double kMarkLeft = 10;
  static constexpr double kSlideSeconds = 0.1;
  static constexpr const char* kMarkPicture = "remove_btn_normal";
  static constexpr const char* kMarkedPicture = "remove_btn_selected";

  using ResumeBlock = std::function<void(const CollectedItem& item)>;

  // A pooled row of the table, or a new one.
  static std::shared_ptr<CollectedCell> cellWithTableView(ui::TableView& tableView);
  CollectedCell();

  // The list sets the flag and channel first, then the item, which draws the row.
  void setFlag(std::string flag) { flag_ = std::move(flag); }
  const std::string& flag() const { return flag_; }
  void setChannel(int channel) { channel_ = channel; }
  int channel() const { return channel_; }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

  void setGuideModel(std::shared_ptr<ClinicGuideModel> model);
  void setPillModel(std::shared_ptr<PharmaThirdModel> model);
  void setCheckBookModel(std::shared_ptr<SubCheckBookModel> model);
  void setArticleModel(std::shared_ptr<ArticleModel> model);
  void setArtMode(std::shared_ptr<collectMode> model);

  // Draws the row's mode from its item: the mark and the title's place.
  void addImageViewWithModel();
  // The mark's touch: the row's item to the list's callback, if any.
  void sureCancelAction(ui::Button& sender);

  const std::shared_ptr<ui::Label>& lbContent() const { return lbContent_; }
  const std::shared_ptr<ui::View>& containView() const { return containView_; }
  // The mark shown, if any.
  const std::shared_ptr<ui::Button>& btn() const { return btn_; }

  void layoutSubviews() override;
  // A reused row drops the separator lines of the row it was, which its list draws anew.
  void prepareForReuse() override;

 private:
  // The item of the flag's slot, if the slot holds one.
  std::optional<CollectedItem> item() const;
  template <typename Model>
  void show(std::shared_ptr<Model>& slot, std::shared_ptr<Model> model);
  // The title's measured size within the screen width less `less`.
  void sizeTitle(double less);

  std::string flag_;
  int channel_ = 0;
  ResumeBlock resumeBlock_;
  std::shared_ptr<ClinicGuideModel> guideModel_;
  std::shared_ptr<PharmaThirdModel> pillModel_;
  std::shared_ptr<SubCheckBookModel> checkBookModel_;
  std::shared_ptr<ArticleModel> articleModel_;
  std::shared_ptr<collectMode> artMode_;

  std::shared_ptr<ui::Label> lbContent_;
  std::shared_ptr<ui::View> containView_;
  std::shared_ptr<ui::LayoutConstraint> lbcontentFromLeft_;
  std::shared_ptr<ui::LayoutConstraint> lbContentFromRight_;
  std::shared_ptr<ui::Button> btn_;
  ui::Size titleSize_;
};
