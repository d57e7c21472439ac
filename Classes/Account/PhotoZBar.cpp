/*
 * Keeps two pictures in one archive and refreshes the avatar from the network. A counter shared by
 * all fetches, together with the doctor's pid, decides whether an answer may still be stored when
 * it arrives.
 */
#include "Account/PhotoZBar.h"

#include <cstdint>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Account/PhotoStore.h"
#include "Tool/RemoteBytes.h"
#include "base/Log.h"

namespace {
constexpr std::string_view kSuffix = "photoZbar.arch";

std::uint64_t& latestAvatarFetch() {
  static std::uint64_t latest = 0;
  return latest;
}
}  // namespace

void PhotoZBar::encodeWithCoder(base::Coder& coder) const {
  coder.encode("zbarData", zbarData);
  coder.encode("iconData", iconData);
}

std::shared_ptr<PhotoZBar> PhotoZBar::initWithCoder(const base::Coder& coder) {
  auto zbar = std::make_shared<PhotoZBar>();
  zbar->zbarData = coder.decodeBytes("zbarData");
  zbar->iconData = coder.decodeBytes("iconData");
  return zbar;
}

PhotoZBar PhotoZBar::photoZbar() { return PhotoStore::load<PhotoZBar>(kSuffix); }

bool PhotoZBar::savePhotoZbar(const PhotoZBar& zbar) const { return PhotoStore::save(zbar, kSuffix); }

void PhotoZBar::storeAvatarFrom(const std::string& photo, const std::string& pid, std::function<void()> done) {
  // Taken before the request starts. If fetch 2 begins while 1 is under way, the counter reads 2,
  // so the answer to 1 is dropped and only its `done` runs.
  const std::uint64_t fetch = ++latestAvatarFetch();
  RemoteBytes::fetch(photo, [pid, fetch, done = std::move(done)](base::Bytes bytes) {
    if (fetch == latestAvatarFetch() && DoctorInfo::doctorInfo().pid == pid) {
      // Loaded only now, so the save carries the name card as stored at this moment and replaces
      // just the avatar.
      PhotoZBar zbar = photoZbar();
      zbar.iconData = std::move(bytes);
      if (!zbar.savePhotoZbar(zbar)) base::logError() << "avatar: the picture was not stored";
    }
    if (done) done();
  });
}
