#pragma once
// The student certification's card pictures already uploaded, per doctor
// (pid + "photoStu.arch"), beside the addresses their upload returned.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/KeyedArchiver.h"
#include "base/PropertyList.h"

struct PhotoStu : base::Archivable {
  std::vector<base::Bytes> arrImageStu;  // JPEG bytes
  std::vector<std::string> arrUrlStu;
  base::Bytes stuIcon;  // a picture's bytes; archived, though no screen sets it
  std::string stuIconUrl;

  static constexpr std::string_view kClassName = "PhotoStu";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override;
  static std::shared_ptr<PhotoStu> initWithCoder(const base::Coder& coder);

  // The current doctor's store, or an empty one.
  static PhotoStu photoStu();
  // Uses only its argument; false when nothing was written.
  bool savePhotoStu(const PhotoStu& stu) const;
  // False when there was no file.
  static bool removePhotoStu();

  // What the photo browser left of the card pictures after deletions; the file goes when
  // none are left.
  static void keepCards(std::vector<base::Bytes> pictures, std::vector<std::string> urls);
};
