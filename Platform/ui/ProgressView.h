#pragma once
// A bar that fills from 0 to 1: drawn in tint colours, or from a track picture over the
// whole bar and a progress picture over the filled part, each stretched outside its cap
// insets (resizable pictures) so that their rounded ends keep their shape.

#include <memory>
#include <optional>

#include "ui/Image.h"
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
  // The pictures win over the tints when set.
  const std::shared_ptr<const Image>& trackImage() const { return trackImage_; }
  void setTrackImage(std::shared_ptr<const Image> image) { trackImage_ = std::move(image); }
  const std::shared_ptr<const Image>& progressImage() const { return progressImage_; }
  void setProgressImage(std::shared_ptr<const Image> image) { progressImage_ = std::move(image); }
  // The filled part of the bar, in its own coordinates: from the left, progress times the width.
  Rect progressRect() const;

  Size sizeThatFits(Size size) const override { return {size.width, 2}; }
  void inspect(InspectorLine& line) const override;

 private:
  Style style_;
  double progress_ = 0;
  std::optional<Color> progressTint_;
  std::optional<Color> trackTint_;
  std::shared_ptr<const Image> trackImage_;
  std::shared_ptr<const Image> progressImage_;
};

}  // namespace ui
