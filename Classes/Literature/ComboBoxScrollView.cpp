/*
 * Closes open boxes only when the touch began on the scroll view itself, not on a view inside it;
 * each touch then goes on to the base class, so scrolling still works.
 */
#include "Literature/ComboBoxScrollView.h"

#include "Literature/ComboBoxView.h"
#include "ui/Touch.h"

std::shared_ptr<ComboBoxScrollView> ComboBoxScrollView::create(ui::Rect frame) {
  return std::make_shared<ComboBoxScrollView>(frame);
}

void ComboBoxScrollView::closeAllTheComBoxView() {
  for (const auto& view : subviews())
    if (auto box = std::dynamic_pointer_cast<ComboBoxView>(view); box && box->isOpen()) box->closeQuietly();
}

void ComboBoxScrollView::touchesBegan(const ui::Touch& touch) {
  if (touch.view.lock().get() == this) closeAllTheComBoxView();
  ui::ScrollView::touchesBegan(touch);
}
