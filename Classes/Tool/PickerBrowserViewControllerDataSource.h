#pragma once
// What the opener of a picture picker browser supplies: how many pictures and each one.

#include "media/PickerPhoto.h"
#include "ui/IndexPath.h"

class PickerBrowserViewController;

class PickerBrowserViewControllerDataSource {
 public:
  virtual ~PickerBrowserViewControllerDataSource() = default;
  virtual int numberOfItemsInSection(PickerBrowserViewController& browser, int section) = 0;
  virtual media::PickerPhoto photoAtIndexPath(PickerBrowserViewController& browser, const ui::IndexPath& indexPath) = 0;
  virtual int numberOfSectionInPhotosInPickerBrowser(PickerBrowserViewController&) { return 1; }
};
