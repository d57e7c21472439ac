/*
 * A view that holds a style, an optional colour and two flags, animating and hides-when-stopped,
 * from which its hidden state follows. The style decides the size, and the frame is first set from
 * it at construction.
 */
#pragma once
// The spinning wheel; hidden while stopped unless told otherwise.

#include <memory>
#include <optional>

#include "ui/View.h"

namespace ui {

class ActivityIndicatorView : public View {
 public:
  enum class Style { WhiteLarge, White, Gray };

  static std::shared_ptr<ActivityIndicatorView> create(Style style = Style::White);
  explicit ActivityIndicatorView(Style style = Style::White);

  Style style() const { return style_; }
  void setStyle(Style style);
  const std::optional<Color>& color() const { return color_; }
  void setColor(std::optional<Color> color) { color_ = std::move(color); }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  // 37 points for the large style, 20 otherwise.
  Size sizeThatFits(Size size) const override;
  void inspect(InspectorLine& line) const override;

 private:
  // Read by sizeThatFits(), so the constructor must set it before asking for the size.
  Style style_;
  std::optional<Color> color_;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
};

}  // namespace ui
