/*
 * Wraps the character grid in an inset panel and forwards its key events to a weakly held
 * delegate, merging the grid's separate choose and delete calls into one call with a flag. Panels
 * come from create(), since building takes a shared reference to the panel, which its constructor
 * cannot yet give.
 */
#include "Messaging/DXFaceView.h"

#include <algorithm>

#include "Messaging/DXFaceDelegate.h"
#include "Messaging/FacialView.h"

namespace {
constexpr double kInset = 5;
// What the grid is asked to build; it fills its own frame whatever these say.
constexpr int kFirstPage = 1;
constexpr ui::Size kKeySize{30, 30};
}  // namespace

std::shared_ptr<DXFaceView> DXFaceView::create(ui::Rect frame) {
  auto panel = std::make_shared<DXFaceView>(frame);
  panel->build();
  return panel;
}

DXFaceView::DXFaceView(ui::Rect frame) : ui::View(frame) {}

void DXFaceView::build() {
  const ui::Rect frame = bounds();
  facialView_ = FacialView::create({kInset, kInset, frame.width() - 2 * kInset, frame.height() - 2 * kInset});
  facialView_->loadFacialView(kFirstPage, kKeySize);
  // The panel owns the grid, so the grid gets a weak reference back; a strong one would form a
  // cycle.
  facialView_->setDelegate(std::weak_ptr<FacialViewDelegate>(selfAs<DXFaceView>()));
  addSubview(facialView_);
}

bool DXFaceView::stringIsFace(const std::string& text) const {
  const auto& faces = facialView_->faces();
  return std::find(faces.begin(), faces.end(), text) != faces.end();
}

void DXFaceView::selectedFacialView(const std::string& face) {
  if (auto delegate = delegate_.lock()) delegate->selectedFacialView(face, false);
}

void DXFaceView::deleteSelected(const std::string&) {
  if (auto delegate = delegate_.lock()) delegate->selectedFacialView(std::string(), true);
}

void DXFaceView::sendFace() {
  if (auto delegate = delegate_.lock()) delegate->sendFace();
}
