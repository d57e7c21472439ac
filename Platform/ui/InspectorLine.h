#pragma once
// What one view adds to its inspector line: its text, pictures, states and values. The
// inspector writes them in that order, whatever order a view adds them in.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

class Image;

class InspectorLine {
 public:
  // The view's text; a later call replaces an earlier one.
  void text(std::string text) { text_ = std::move(text); hasText_ = true; }
  // A picture by what it is to the view ("image", "background", ...); nothing for no picture.
  void image(const std::string& role, const std::shared_ptr<const Image>& image);
  void state(std::string word) { states_.push_back(std::move(word)); }
  void value(std::string key, std::string value) { values_.emplace_back(std::move(key), std::move(value)); }
  // A value shown in double quotes.
  void quotedValue(std::string key, const std::string& text) { value(std::move(key), quote(text)); }

  bool hasText() const { return hasText_; }
  // Whether one of the pictures added is the resource of that name.
  bool showsPicture(const std::string& name) const;
  // The pictures added, by resource name (a picture not loaded by name as its size, 40x40).
  std::vector<std::string> pictures() const;
  const std::string& textValue() const { return text_; }
  // " \"text\" image=name state key=value", or "" when nothing was added.
  std::string format() const;
  static std::string quote(const std::string& text);
  // What a text in double quotes reads as: the text quote() wrote, or why quote() could not have
  // written it (an escape it never writes, a double quote left unescaped, no double quote at
  // either end), in words for whoever typed it.
  struct Reading {
    std::string text;
    std::string fault;  // empty when `text` is what it reads as
  };
  static Reading read(std::string_view quoted);

 private:
  bool hasText_ = false;
  std::string text_;
  std::vector<std::pair<std::string, std::string>> images_;
  std::vector<std::string> states_;
  std::vector<std::pair<std::string, std::string>> values_;
};

}  // namespace ui
