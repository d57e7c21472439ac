#include "media/BarcodeReader.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <zbar.h>

#include "ui/Image.h"

namespace media {

namespace {

constexpr std::pair<Symbology, zbar::zbar_symbol_type_t> kTypes[] = {
    {Symbology::QRCode, zbar::ZBAR_QRCODE}, {Symbology::Code39, zbar::ZBAR_CODE39},
    {Symbology::Code93, zbar::ZBAR_CODE93}, {Symbology::Code128, zbar::ZBAR_CODE128},
    {Symbology::EAN13, zbar::ZBAR_EAN13},   {Symbology::EAN8, zbar::ZBAR_EAN8},
};

std::optional<Symbology> fromZbar(zbar::zbar_symbol_type_t type) {
  for (auto [ours, theirs] : kTypes)
    if (theirs == type) return ours;
  return std::nullopt;
}

}  // namespace

std::vector<Symbol> BarcodeReader::decode(const GrayImage& image, const std::vector<Symbology>& types) {
  if (!image.isValid() || types.empty()) return {};

  std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
      zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
  if (!scanner) return {};
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  for (auto [ours, theirs] : kTypes)
    if (std::find(types.begin(), types.end(), ours) != types.end())
      zbar::zbar_image_scanner_set_config(scanner.get(), theirs, zbar::ZBAR_CFG_ENABLE, 1);

  std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> frame(zbar::zbar_image_create(),
                                                                                   &zbar::zbar_image_destroy);
  if (!frame) return {};
  zbar::zbar_image_set_format(frame.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(frame.get(), static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
  // zbar only reads the pixels; no cleanup handler, the image keeps ownership.
  zbar::zbar_image_set_data(frame.get(), image.pixels.data(), image.pixels.size(), nullptr);

  std::vector<Symbol> found;
  if (zbar::zbar_scan_image(scanner.get(), frame.get()) <= 0) return found;
  for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(frame.get()); s; s = zbar::zbar_symbol_next(s)) {
    auto type = fromZbar(zbar::zbar_symbol_get_type(s));
    if (!type) continue;
    const char* data = zbar::zbar_symbol_get_data(s);
    found.push_back({*type, std::string(data, zbar::zbar_symbol_get_data_length(s))});
  }
  return found;
}

std::vector<Symbol> BarcodeReader::decode(const ui::Image& image, const std::vector<Symbology>& types) {
  return decode(GrayImage::fromImage(image), types);
}

}  // namespace media
