#pragma once
// Hears the single tap on a photo picker page (once no second tap can follow).

namespace media {

class PickerPhotoPage;

class PickerPhotoPageDelegate {
 public:
  virtual ~PickerPhotoPageDelegate() = default;
  virtual void photoPageDidTap(PickerPhotoPage&) {}
};

}  // namespace media
