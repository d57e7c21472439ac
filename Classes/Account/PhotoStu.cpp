/*
 * Archives the card pictures, their addresses and an icon as one record through PhotoStore, whose
 * suffix picks the file. Reading and saving handle the record whole, so changing a part means
 * loading it, editing the copy and saving that, as keepCards does.
 */
#include "Account/PhotoStu.h"

#include "Account/PhotoStore.h"

namespace {
constexpr std::string_view kSuffix = "photoStu.arch";
}  // namespace

void PhotoStu::encodeWithCoder(base::Coder& coder) const {
  coder.encode("arrImageStu", PhotoStore::pictureList(arrImageStu));
  coder.encode("arrUrlStu", PhotoStore::textList(arrUrlStu));
  // An empty icon gets no key in the archive, while an empty icon address is still written.
  if (!stuIcon.empty()) coder.encode("stuIcon", stuIcon);
  coder.encode("stuIconUrl", stuIconUrl);
}

std::shared_ptr<PhotoStu> PhotoStu::initWithCoder(const base::Coder& coder) {
  auto stu = std::make_shared<PhotoStu>();
  stu->arrImageStu = PhotoStore::pictures(coder.decodeArray("arrImageStu"));
  stu->arrUrlStu = PhotoStore::texts(coder.decodeArray("arrUrlStu"));
  stu->stuIcon = coder.decodeBytes("stuIcon");
  stu->stuIconUrl = coder.decodeString("stuIconUrl");
  return stu;
}

PhotoStu PhotoStu::photoStu() { return PhotoStore::load<PhotoStu>(kSuffix); }

bool PhotoStu::savePhotoStu(const PhotoStu& stu) const { return PhotoStore::save(stu, kSuffix); }

bool PhotoStu::removePhotoStu() { return PhotoStore::remove(kSuffix); }

// Loads the record first so that the stored icon and its address survive the new card lists. With
// no pictures left the whole record goes, icon and addresses included.
void PhotoStu::keepCards(std::vector<base::Bytes> pictures, std::vector<std::string> urls) {
  PhotoStu stu = photoStu();
  stu.arrImageStu = std::move(pictures);
  stu.arrUrlStu = std::move(urls);
  if (!stu.arrImageStu.empty())
    stu.savePhotoStu(stu);
  else
    removePhotoStu();
}
