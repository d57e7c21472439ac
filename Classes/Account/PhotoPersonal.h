#pragma once
// The profile's personal-style pictures already uploaded, per doctor
// (pid + "photoPersonal.arch"), beside the addresses their upload returned.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/KeyedArchiver.h"
#include "base/PropertyList.h"

struct PhotoPersonal : base::Archivable {
  std::vector<base::Bytes> arrImageOwn;  // JPEG bytes
  std::vector<std::string> arrUrlOwn;

  static constexpr std::string_view kClassName = "PhotoPersonal";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override;
  static std::shared_ptr<PhotoPersonal> initWithCoder(const base::Coder& coder);

  // The current doctor's store, or an empty one.
  static PhotoPersonal photoPersonal();
  // Uses only its argument; false when nothing was written.
  bool savePhotoPersonal(const PhotoPersonal& personal) const;
  // False when there was no file.
  static bool removePhotoPerson();
};
