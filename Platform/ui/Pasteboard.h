#pragma once
// The system-wide pasteboard that copy and paste go through: text or pictures. Each change
// raises the change count; setting text drops pictures and the other way round.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Image;

class Pasteboard {
 public:
  static Pasteboard& general();

  // The first text, or nothing when the pasteboard holds none.
  std::optional<std::string> string() const;
  void setString(std::string text);
  const std::vector<std::string>& strings() const { return strings_; }
  void setStrings(std::vector<std::string> texts);
  std::shared_ptr<const Image> image() const;
  void setImage(std::shared_ptr<const Image> image);
  const std::vector<std::shared_ptr<const Image>>& images() const { return images_; }
  void setImages(std::vector<std::shared_ptr<const Image>> images);
  int changeCount() const { return changeCount_; }

  // Empties it, as a new device would have it (tests).
  void reset();

 private:
  Pasteboard() = default;

  std::vector<std::string> strings_;
  std::vector<std::shared_ptr<const Image>> images_;
  int changeCount_ = 0;
};

}  // namespace ui
