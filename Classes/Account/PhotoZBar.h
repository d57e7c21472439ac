#pragma once
// The bytes of two pictures of the doctor, per doctor (pid + "photoZbar.arch"): the
// avatar and the QR-code name card, which several screens show from the device instead
// of fetching them.

#include <memory>
#include <string>
#include <string_view>

#include "base/KeyedArchiver.h"
#include "base/PropertyList.h"

struct PhotoZBar : base::Archivable {
  base::Bytes zbarData;  // the QR-code name card
  base::Bytes iconData;  // the avatar

  static constexpr std::string_view kClassName = "PhotoZBar";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override;
  static std::shared_ptr<PhotoZBar> initWithCoder(const base::Coder& coder);

  // The current doctor's store, or an empty one.
  static PhotoZBar photoZbar();
  // Uses only its argument; false when nothing was written.
  bool savePhotoZbar(const PhotoZBar& zbar) const;
};
