#include "Account/PhotoZBar.h"

#include "Account/PhotoStore.h"

namespace {
constexpr std::string_view kSuffix = "photoZbar.arch";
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
