#pragma once
// The doctor certification's pictures already uploaded, per doctor (pid + "photoDoc.arch"):
// group one the licence pictures, group two the identity-card pictures, each beside the
// addresses their upload returned, so the screen opened again shows them without downloading.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/KeyedArchiver.h"
#include "base/PropertyList.h"

struct PhotoDoc : base::Archivable {
  std::vector<base::Bytes> arrImageOne;  // JPEG bytes
  std::vector<base::Bytes> arrImageTwo;
  std::vector<std::string> arrUrlOne;
  std::vector<std::string> arrUrlTwo;

  static constexpr std::string_view kClassName = "PhotoDoc";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override;
  static std::shared_ptr<PhotoDoc> initWithCoder(const base::Coder& coder);

  // The current doctor's store, or an empty one.
  static PhotoDoc photoDoc();
  // Uses only its argument; false when nothing was written.
  bool savePhotoDoc(const PhotoDoc& doc) const;
  // False when there was no file.
  static bool removePhotoDoc();

  // What the photo browser left of one group after deletions: that group replaced, the
  // other kept; the file goes when both groups are empty.
  static void keepLicences(std::vector<base::Bytes> pictures, std::vector<std::string> urls);
  static void keepIdentityCards(std::vector<base::Bytes> pictures, std::vector<std::string> urls);
};
