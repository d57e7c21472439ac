#pragma once
// The bytes of two pictures of the doctor, per doctor (pid + "photoZbar.arch"): the
// avatar and the QR-code name card, which several screens show from the device instead
// of fetching them.

#include <functional>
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

  // Fetches the avatar at `photo` (RemoteBytes) and stores its bytes, none when it could not
  // be read, as the avatar of doctor `pid`: only while that doctor is still the signed-in one
  // and no later fetch has begun, so a late answer never lands in another doctor's store or
  // puts back a replaced avatar. `done`, when given, runs after it, stored or not.
  static void storeAvatarFrom(const std::string& photo, const std::string& pid, std::function<void()> done = {});
};
