#pragma once
// A bar that fills from 0 to 1.

#include <memory>
#include <optional>

#include "ui/View.h"

namespace ui {

class ProgressView : public View {
 public:
  enum class Style { Default, Bar };

  static std::shared_ptr<ProgressView> create(Style style = Style::Default, Rect frame = {});
  explicit ProgressView(Style style = Style::Default, Rect frame = {});

  Style style() const { return style_; }
  double progress() const { return progress_; }
  // Clamped to 0…1.
  void setProgress(double progress, bool animated = false);
  const std::optional<Color>& progressTintColor() const { return progressTint_; }
  void setProgressTintColor(std::optional<Color> color) { progressTint_ = std::move(color); }
  const std::optional<Color>& trackTintColor() const { return trackTint_; }
  void setTrackTintColor(std::optional<Color> color) { trackTint_ = std::move(color); }

  Size sizeThatFits(Size size) const override { return {size.width, 2}; }
  void inspect(InspectorLine& line) const override;

 private:
  Style style_;
  double progress_ = 0;
  std::optional<Color> progressTint_;
  std::optional<Color> trackTint_;
};

}  // namespace ui
