#pragma once
// A text with tappable link strings in it: the whole text in one colour and font, with the
// first occurrence of each link string drawn in the link colour, laid out by word with a
// line spacing. A tap on a link calls the handler with that link's text. Each link stands
// as a link zone over the characters of its first line, so the inspector lists the links
// and a finger (or the console's `tap TEXT`) reaches one by its text.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/View.h"

namespace ui {

class Label;

class LinkedTextView : public View {
 public:
  using Handler = std::function<void(const std::string& link)>;

  static std::shared_ptr<LinkedTextView> create(Rect frame = {});
  explicit LinkedTextView(Rect frame = {});

  const std::string& text() const { return text_; }
  void setText(std::string text);
  void setFont(Font font);
  void setTextColor(Color color);
  void setLineSpacing(double spacing);
  // The strings to mark; one that does not occur in the text marks nothing.
  void setLinks(std::vector<std::string> links);
  const std::vector<std::string>& links() const { return links_; }
  void setLinkColor(Color color);
  void setHandler(Handler handler) { handler_ = std::move(handler); }

  // The text as drawn, link colours included.
  const AttributedString& attributedText() const;
  // Where the first occurrence of `link` starts to be drawn (its first line), in the
  // view's coordinates; empty when the text does not hold it.
  Rect rectOfLink(const std::string& link) const;
  // As a tap on the link: the handler with its text.
  void tapLink(const std::string& link);

  void layoutSubviews() override;

 private:
  void rebuild();

  std::string text_;
  Font font_ = Font::systemFont(14);
  Color textColor_ = Color::blackColor();
  Color linkColor_ = Color::blueColor();
  double lineSpacing_ = 0;
  std::vector<std::string> links_;
  Handler handler_;
  std::shared_ptr<Label> label_;
  std::vector<std::shared_ptr<View>> zones_;
};

}  // namespace ui
