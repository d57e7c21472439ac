#pragma once
// The progress overlay laid over a view: a spinner, a text, or a custom icon with a text,
// in a box centred on the view (moved by the offsets), optionally dimming what is behind.
// It takes the touches meant for the view below unless interaction is turned off on it.
// Showing and hiding fade over 0.3 seconds of the run-loop clock; a hidden overlay with
// removeFromSuperViewOnHide leaves its view.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Font.h"
#include "ui/View.h"

namespace base {
class Timer;
}

namespace ui {

class ActivityIndicatorView;
class Label;

class ProgressHUD : public View {
 public:
  enum class Mode { Indeterminate, CustomView, Text };
  static constexpr double kAnimationDuration = 0.3;
  static constexpr double kPadding = 4;

  // An overlay the size of `view`, not yet added nor shown.
  static std::shared_ptr<ProgressHUD> create(const std::shared_ptr<View>& view);
  // Adds a new overlay to `view` and shows it.
  static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<View>& view, bool animated);
  // Hides the topmost overlay of `view` and removes it when hidden; false when it has none.
  static bool hideHUDForView(const std::shared_ptr<View>& view, bool animated);
  // The topmost overlay of `view` still shown (the last added that is not fading out), or nothing.
  static std::shared_ptr<ProgressHUD> HUDForView(const std::shared_ptr<View>& view);
  static std::vector<std::shared_ptr<ProgressHUD>> allHUDsForView(const std::shared_ptr<View>& view);

  explicit ProgressHUD(Rect frame = {});
  ~ProgressHUD() override;

  void show(bool animated);
  void hide(bool animated);
  // Hides after `delay` seconds of the run-loop clock. Such an overlay is a brief message:
  // its text and icon go on the application's record of brief messages at once.
  void hide(bool animated, double delay);
  // For tests: while set, a brief message on the real clock goes at the run loop's next turn, as
  // one may on a machine too busy to let anyone look before it goes, so that a test reads what
  // was shown from the record, never what still shows after a wait. A manual clock's keep their
  // time.
  static void setBriefOnTheRealClock(bool brief);
  bool isShown() const { return shown_; }

  Mode mode() const { return mode_; }
  void setMode(Mode mode);
  const std::string& labelText() const { return labelText_; }
  // Both texts are shown cut to ui::kMaxShownTextLength.
  void setLabelText(std::string text);
  const std::string& detailsLabelText() const { return detailsText_; }
  void setDetailsLabelText(std::string text);
  const Font& labelFont() const { return labelFont_; }
  void setLabelFont(Font font);
  // Shown in place of the spinner in CustomView mode (an icon, usually).
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view);
  bool dimBackground() const { return dimBackground_; }
  void setDimBackground(bool dim) { dimBackground_ = dim; }
  double margin() const { return margin_; }
  void setMargin(double margin) { margin_ = margin; setNeedsLayout(); }
  double xOffset() const { return xOffset_; }
  void setXOffset(double offset) { xOffset_ = offset; setNeedsLayout(); }
  double yOffset() const { return yOffset_; }
  void setYOffset(double offset) { yOffset_ = offset; setNeedsLayout(); }
  bool removeFromSuperViewOnHide() const { return removeOnHide_; }
  void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
  // Runs once the overlay is hidden.
  void setCompletionBlock(std::function<void()> block) { completion_ = std::move(block); }
  // The box holding the indicator and the texts, in the overlay's coordinates.
  Rect bezelFrame() const { return bezel_; }

  void layoutSubviews() override;
  void inspect(InspectorLine& line) const override;

 private:
  void refreshContent();
  void done();
  void cancelDelayedHide();

  Mode mode_ = Mode::Indeterminate;
  std::string labelText_;
  std::string detailsText_;
  Font labelFont_ = Font::boldSystemFont(16);
  std::shared_ptr<ActivityIndicatorView> indicator_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<Label> detailsLabel_;
  std::shared_ptr<View> customView_;
  bool dimBackground_ = false;
  double margin_ = 20;
  double xOffset_ = 0;
  double yOffset_ = 0;
  bool removeOnHide_ = false;
  bool shown_ = false;
  std::function<void()> completion_;
  std::shared_ptr<base::Timer> delayedHide_;
  std::shared_ptr<void> pendingHide_;  // keeps the console waiting for a delayed hide
  Rect bezel_;
};

}  // namespace ui
