#pragma once
// What the opener of a picture picker browser hears: deletions (which it may refuse and
// must apply to its own pictures), taps on a picture when it takes them, settled pages,
// and a tool bar it may give.

#include <memory>

#include "ui/IndexPath.h"

namespace ui {
class View;
}

class PickerBrowserViewController;

class PickerBrowserViewControllerDelegate {
 public:
  virtual ~PickerBrowserViewControllerDelegate() = default;
  // Whether photoDidSelectView takes the taps on the pictures; a tap then no longer closes.
  virtual bool takesPhotoSelection() const { return false; }
  virtual void photoDidSelectView(PickerBrowserViewController&, ui::View& /*container*/, const ui::IndexPath&) {}
  // A bar for the bottom of the browser, asked at every reload; none by default.
  virtual std::shared_ptr<ui::View> photoBrowserShowToolBarViewWithphotoBrowser(PickerBrowserViewController&) {
    return nullptr;
  }
  // False keeps the picture (no confirmation is asked).
  virtual bool willRemovePhotoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath&) { return true; }
  // The user confirmed the deletion; drop the picture so that the count falls by one.
  virtual void removePhotoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath&) {}
  virtual void didCurrentPage(PickerBrowserViewController&, int /*page*/) {}
};
