#pragma once
// The emoticon panel the input bar shows below its keys: the grid inset by 5 points on
// every side, whose keys it passes on to the input bar.

#include <memory>
#include <string>

#include "Messaging/FacialViewDelegate.h"
#include "ui/View.h"

class DXFaceDelegate;
class FacialView;

class DXFaceView : public ui::View, public FacialViewDelegate {
 public:
  static std::shared_ptr<DXFaceView> create(ui::Rect frame);
  explicit DXFaceView(ui::Rect frame);

  std::shared_ptr<FacialView> facialView() const { return facialView_; }
  void setDelegate(std::weak_ptr<DXFaceDelegate> delegate) { delegate_ = std::move(delegate); }

  // Whether the text is one of the grid's characters.
  bool stringIsFace(const std::string& text) const;

  void selectedFacialView(const std::string& face) override;
  void deleteSelected(const std::string& face) override;
  void sendFace() override;

 private:
  void build();

  std::shared_ptr<FacialView> facialView_;
  std::weak_ptr<DXFaceDelegate> delegate_;
};
