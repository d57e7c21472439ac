#pragma once
// The grid of the chat's 35 emoticons: 8 columns and 5 rows of keys filling the view,
// the send and delete keys at the right end of the last row.

#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/View.h"

namespace ui {
class Button;
}

class FacialViewDelegate;

class FacialView : public ui::View {
 public:
  static constexpr int kDeleteTag = 10000;
  static constexpr int kColumns = 8;
  static constexpr int kRows = 5;

  static std::shared_ptr<FacialView> create(ui::Rect frame);
  explicit FacialView(ui::Rect frame);

  // The characters of the keys, in the table's order.
  const std::vector<std::string>& faces() const { return faces_; }
  void setDelegate(std::weak_ptr<FacialViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Lays the keys out over the whole view; the page and size are not used.
  void loadFacialView(int page, ui::Size size);

  // An emoticon key or the delete key (tag kDeleteTag).
  void selected(ui::Button& button);
  void sendAction(ui::Button& button);

 private:
  std::vector<std::string> faces_;
  std::weak_ptr<FacialViewDelegate> delegate_;
};
