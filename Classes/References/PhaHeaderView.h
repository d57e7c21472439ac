#pragma once
// The header of a drug category in the drug reference: the name at the left, an arrow at the
// right, the whole header taking the tap. A tap flips the category open or closed and tells
// the delegate; open, the name turns #08dfdc and the arrow a quarter turn clockwise.

#include <memory>

#include "References/PharmaModel.h"
#include "ui/TableViewHeaderFooterView.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class PhaHeaderView;

class PhaHeaderViewDelegate {
 public:
  virtual ~PhaHeaderViewDelegate() = default;
  // The category of `header` was tapped; its flag has flipped already.
  virtual void headerViewDidClicked(PhaHeaderView& /*header*/, PharmaModel& /*model*/) {}
};

class PhaHeaderView : public ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kReuseIdentifier = "PhaHeaderView";
  static constexpr const char* kArrowPicture = "more_arrow";
  static constexpr const char* kOpenColour = "#08dfdc";
  static constexpr double kHeight = 44;
  static constexpr double kOpenSeconds = 0.2;
  static constexpr double kCloseSeconds = 0.4;

  PhaHeaderView();
  // A header of `table` (one it gives back for reuse, or a new one) for `model`, which
  // stays in the screen's list; the header takes the look of its state, animated.
  static std::shared_ptr<PhaHeaderView> headerWithTableView(ui::TableView& table,
                                                            std::shared_ptr<PharmaModel> model);

  const std::shared_ptr<PharmaModel>& pharmaModle() const { return model_; }
  void setPharmaModle(std::shared_ptr<PharmaModel> model);
  void setDelegate(std::weak_ptr<PhaHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<ui::Label>& lbName() const { return lbName_; }
  const std::shared_ptr<ui::ImageView>& arrowIcon() const { return arrowIcon_; }

  // The tap: flips the category, tells the delegate, shows the new state.
  void showContentAction();
  void layoutSubviews() override;

 private:
  void showState(bool opened, double seconds);

  std::shared_ptr<PharmaModel> model_;
  std::weak_ptr<PhaHeaderViewDelegate> delegate_;
  std::shared_ptr<ui::Label> lbName_;
  std::shared_ptr<ui::ImageView> arrowIcon_;
};
