#pragma once
// A control with a title, title colour, picture and background picture for each state
// (a state without its own takes the normal state's). Kinds that place the title and
// picture elsewhere override the rectangle functions.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/Control.h"
#include "ui/Font.h"

namespace ui {

class Image;
class ImageView;
class Label;

class Button : public Control {
 public:
  enum class Type { Custom, System };

  static std::shared_ptr<Button> create(Type type = Type::Custom, Rect frame = {});
  explicit Button(Type type = Type::Custom, Rect frame = {});
  Type buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, unsigned state = Normal);
  std::optional<std::string> titleForState(unsigned state) const;
  void setTitleColor(std::optional<Color> color, unsigned state = Normal);
  Color titleColorForState(unsigned state) const;
  void setImage(std::shared_ptr<const Image> image, unsigned state = Normal);
  std::shared_ptr<const Image> imageForState(unsigned state) const;
  void setBackgroundImage(std::shared_ptr<const Image> image, unsigned state = Normal);
  std::shared_ptr<const Image> backgroundImageForState(unsigned state) const;

  // What the button shows in its current state.
  std::string currentTitle() const { return titleForState(state()).value_or(""); }
  Color currentTitleColor() const { return titleColorForState(state()); }
  std::shared_ptr<const Image> currentImage() const { return imageForState(state()); }
  std::shared_ptr<const Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

  // The title's label and the picture's view, laid out by the button (set the font on the label).
  std::shared_ptr<Label> titleLabel() const { return titleLabel_; }
  std::shared_ptr<ImageView> imageView() const { return imageView_; }
  const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(EdgeInsets insets) { contentInsets_ = insets; setNeedsLayout(); }
  const EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(EdgeInsets insets) { titleInsets_ = insets; setNeedsLayout(); }
  const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(EdgeInsets insets) { imageInsets_ = insets; setNeedsLayout(); }

  virtual Rect backgroundRectForBounds(const Rect& bounds) const { return bounds; }
  virtual Rect contentRectForBounds(const Rect& bounds) const { return bounds.inset(contentInsets_); }
  virtual Rect titleRectForContentRect(const Rect& contentRect) const;
  virtual Rect imageRectForContentRect(const Rect& contentRect) const;

  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;
  void inspect(InspectorLine& line) const override;

 protected:
  void stateChanged() override;

 private:
  // Sizes of the current picture and title, and where the pair starts within `area`.
  Size imageSize() const;
  Size titleSize() const;
  double pairStart(const Rect& area) const;
  void refresh();

  Type type_;
  std::map<unsigned, std::optional<std::string>> titles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, std::shared_ptr<const Image>> images_;
  std::map<unsigned, std::shared_ptr<const Image>> backgrounds_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  EdgeInsets contentInsets_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
};

}  // namespace ui
