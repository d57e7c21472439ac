#pragma once
// What a tab bar shows for one tab: title, picture, selected picture and badge.

#include <memory>
#include <optional>
#include <string>

namespace ui {

class Image;
class TabBar;

class TabBarItem {
 public:
  static std::shared_ptr<TabBarItem> create(std::string title = "", std::shared_ptr<const Image> image = nullptr,
                                            std::shared_ptr<const Image> selectedImage = nullptr);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image);
  const std::shared_ptr<const Image>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<const Image> image);
  // Nothing: no badge; an empty text: a dot.
  const std::optional<std::string>& badgeValue() const { return badge_; }
  void setBadgeValue(std::optional<std::string> value);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 private:
  friend class TabBar;
  void changed();

  std::string title_;
  std::shared_ptr<const Image> image_;
  std::shared_ptr<const Image> selectedImage_;
  std::optional<std::string> badge_;
  bool enabled_ = true;
  int tag_ = 0;
  std::weak_ptr<TabBar> bar_;  // the bar showing the item, told of every change
};

}  // namespace ui
