/*
 * Archives one group of pictures with their addresses through PhotoStore, under its own file
 * suffix. Loading, saving and removing all use that suffix, so they reach the same file.
 */
#include "Account/PhotoPersonal.h"

#include "Account/PhotoStore.h"

namespace {
constexpr std::string_view kSuffix = "photoPersonal.arch";
}  // namespace

void PhotoPersonal::encodeWithCoder(base::Coder& coder) const {
  // Both keys must match those in initWithCoder.
  coder.encode("arrImageOwn", PhotoStore::pictureList(arrImageOwn));
  coder.encode("arrUrlOwn", PhotoStore::textList(arrUrlOwn));
}

std::shared_ptr<PhotoPersonal> PhotoPersonal::initWithCoder(const base::Coder& coder) {
  auto personal = std::make_shared<PhotoPersonal>();
  personal->arrImageOwn = PhotoStore::pictures(coder.decodeArray("arrImageOwn"));
  personal->arrUrlOwn = PhotoStore::texts(coder.decodeArray("arrUrlOwn"));
  return personal;
}

PhotoPersonal PhotoPersonal::photoPersonal() { return PhotoStore::load<PhotoPersonal>(kSuffix); }

bool PhotoPersonal::savePhotoPersonal(const PhotoPersonal& personal) const {
  // Writes the argument, not this object's own lists.
  return PhotoStore::save(personal, kSuffix);
}

bool PhotoPersonal::removePhotoPerson() { return PhotoStore::remove(kSuffix); }
