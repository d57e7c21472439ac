/*
 * Keeps two groups of certification pictures and their upload addresses in one archive. PhotoStore
 * converts the lists and does the file work, while the keep functions load the record, swap one
 * group and write the whole record back.
 */
#include "Account/PhotoDoc.h"

#include "Account/PhotoStore.h"

namespace {
constexpr std::string_view kSuffix = "photoDoc.arch";
}  // namespace

void PhotoDoc::encodeWithCoder(base::Coder& coder) const {
  // These keys are the file format: initWithCoder reads the same four names, so both must change
  // together.
  coder.encode("arrImageOne", PhotoStore::pictureList(arrImageOne));
  coder.encode("arrImageTwo", PhotoStore::pictureList(arrImageTwo));
  coder.encode("arrUrlOne", PhotoStore::textList(arrUrlOne));
  coder.encode("arrUrlTwo", PhotoStore::textList(arrUrlTwo));
}

std::shared_ptr<PhotoDoc> PhotoDoc::initWithCoder(const base::Coder& coder) {
  auto doc = std::make_shared<PhotoDoc>();
  doc->arrImageOne = PhotoStore::pictures(coder.decodeArray("arrImageOne"));
  doc->arrImageTwo = PhotoStore::pictures(coder.decodeArray("arrImageTwo"));
  doc->arrUrlOne = PhotoStore::texts(coder.decodeArray("arrUrlOne"));
  doc->arrUrlTwo = PhotoStore::texts(coder.decodeArray("arrUrlTwo"));
  return doc;
}

PhotoDoc PhotoDoc::photoDoc() { return PhotoStore::load<PhotoDoc>(kSuffix); }

bool PhotoDoc::savePhotoDoc(const PhotoDoc& doc) const { return PhotoStore::save(doc, kSuffix); }

bool PhotoDoc::removePhotoDoc() { return PhotoStore::remove(kSuffix); }

namespace {

void keepGroup(std::vector<base::Bytes> PhotoDoc::*pictures, std::vector<std::string> PhotoDoc::*urls,
               std::vector<base::Bytes> keptPictures, std::vector<std::string> keptUrls) {
  // A save encodes all four lists, so loading first is what carries the other group over.
  PhotoDoc doc = PhotoDoc::photoDoc();
  doc.*pictures = std::move(keptPictures);
  doc.*urls = std::move(keptUrls);
  // Pictures alone decide: keepLicences with no pictures still saves while two identity-card
  // pictures remain, but removes the file when none do, whatever addresses are left.
  if (!doc.arrImageOne.empty() || !doc.arrImageTwo.empty())
    doc.savePhotoDoc(doc);
  else
    PhotoDoc::removePhotoDoc();
}

}  // namespace

void PhotoDoc::keepLicences(std::vector<base::Bytes> pictures, std::vector<std::string> urls) {
  keepGroup(&PhotoDoc::arrImageOne, &PhotoDoc::arrUrlOne, std::move(pictures), std::move(urls));
}

void PhotoDoc::keepIdentityCards(std::vector<base::Bytes> pictures, std::vector<std::string> urls) {
  keepGroup(&PhotoDoc::arrImageTwo, &PhotoDoc::arrUrlTwo, std::move(pictures), std::move(urls));
}
