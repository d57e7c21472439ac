/*
 * Reads codes out of grey pixels through zbar functions looked up at run time. A ui::Image is
 * turned grey first and then takes the same path: load the library once, switch on the wanted
 * kinds in a new scanner, scan, and translate each symbol back to a Symbology. Code 39 mod 43 is
 * scanned as Code 39 and told apart afterwards by its check character. When the library cannot be
 * used, the result is an empty list, the same as for a picture without codes.
 */
#include "media/BarcodeReader.h"

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <zbar.h>

#include "base/Log.h"
#include "ui/Image.h"

namespace media {

namespace {

// Read in both directions: to switch kinds on in the scanner and to translate what it found.
// Code39Mod43 has no row, so decode has to handle it through the Code39 one.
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

// zbar is opened the first time a code is read: with it come a windowing library, a
// camera library and the system bus, about 1.5 MB of a launch that reads no code.
// Its interface has kept ABI version 0 since it began.
constexpr const char* kLibraryName = "libzbar.so.0";

// decltype takes each signature from zbar's header without evaluating the name, so calls are
// type-checked and yet nothing here has to be linked against the library.
struct Zbar {
  decltype(&zbar::zbar_image_scanner_create) scannerCreate = nullptr;
  decltype(&zbar::zbar_image_scanner_destroy) scannerDestroy = nullptr;
  decltype(&zbar::zbar_image_scanner_set_config) scannerSetConfig = nullptr;
  decltype(&zbar::zbar_image_create) imageCreate = nullptr;
  decltype(&zbar::zbar_image_destroy) imageDestroy = nullptr;
  decltype(&zbar::zbar_image_set_format) imageSetFormat = nullptr;
  decltype(&zbar::zbar_image_set_size) imageSetSize = nullptr;
  decltype(&zbar::zbar_image_set_data) imageSetData = nullptr;
  decltype(&zbar::zbar_scan_image) scanImage = nullptr;
  decltype(&zbar::zbar_image_first_symbol) imageFirstSymbol = nullptr;
  decltype(&zbar::zbar_symbol_next) symbolNext = nullptr;
  decltype(&zbar::zbar_symbol_get_type) symbolGetType = nullptr;
  decltype(&zbar::zbar_symbol_get_data) symbolGetData = nullptr;
  decltype(&zbar::zbar_symbol_get_data_length) symbolGetDataLength = nullptr;
};

// The field's own type drives the cast from dlsym's void pointer. False for a missing name stops
// the && chain in zbarLibrary at that point.
template <typename Function>
bool bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// The library's functions, or null (logged once) when it cannot be opened.
const Zbar* zbarLibrary() {
  static std::once_flag once;
  static Zbar functions;
  static bool loaded = false;
  // Threads arriving together wait here until the first has finished, so both statics can be read
  // afterwards without a lock. A failed open also counts as done and is not tried again.
  std::call_once(once, [] {
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps
    // zbar's names out of the lookup of other libraries.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      base::logError() << "barcode: cannot open " << kLibraryName << ": " << dlerror();
      return;
    }
    Zbar& f = functions;
    loaded = bind(library, "zbar_image_scanner_create", f.scannerCreate) &&
             bind(library, "zbar_image_scanner_destroy", f.scannerDestroy) &&
             bind(library, "zbar_image_scanner_set_config", f.scannerSetConfig) &&
             bind(library, "zbar_image_create", f.imageCreate) && bind(library, "zbar_image_destroy", f.imageDestroy) &&
             bind(library, "zbar_image_set_format", f.imageSetFormat) &&
             bind(library, "zbar_image_set_size", f.imageSetSize) &&
             bind(library, "zbar_image_set_data", f.imageSetData) && bind(library, "zbar_scan_image", f.scanImage) &&
             bind(library, "zbar_image_first_symbol", f.imageFirstSymbol) &&
             bind(library, "zbar_symbol_next", f.symbolNext) && bind(library, "zbar_symbol_get_type", f.symbolGetType) &&
             bind(library, "zbar_symbol_get_data", f.symbolGetData) &&
             bind(library, "zbar_symbol_get_data_length", f.symbolGetDataLength);
    // The library stays open for the process: its functions are kept.
    if (!loaded) base::logError() << "barcode: " << kLibraryName << " lacks a function codes are read with";
  });
  // Non-null means that every field was bound, so callers need not check single functions.
  return loaded ? &functions : nullptr;
}

}  // namespace

std::vector<Symbol> BarcodeReader::decode(const GrayImage& image, const std::vector<Symbology>& types) {
  // Tested before zbarLibrary so that a call with nothing to read does not load the library.
  if (!image.isValid() || types.empty()) return {};

  const Zbar* z = zbarLibrary();
  if (!z) return {};

  std::unique_ptr<zbar::zbar_image_scanner_t, decltype(z->scannerDestroy)> scanner(z->scannerCreate(),
                                                                                    z->scannerDestroy);
  if (!scanner) return {};
  // ZBAR_NONE addresses all kinds at once. This must come before the loop, which switches the
  // wanted ones back on.
  z->scannerSetConfig(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  const auto wanted = [&](Symbology type) { return std::find(types.begin(), types.end(), type) != types.end(); };
  for (auto [ours, theirs] : kTypes)
    if (wanted(ours) || (ours == Symbology::Code39 && wanted(Symbology::Code39Mod43)))
      z->scannerSetConfig(scanner.get(), theirs, zbar::ZBAR_CFG_ENABLE, 1);

  std::unique_ptr<zbar::zbar_image_t, decltype(z->imageDestroy)> frame(z->imageCreate(), z->imageDestroy);
  if (!frame) return {};
  // Y800 is plain 8-bit grey, one byte per pixel, matching the pixels handed over below.
  z->imageSetFormat(frame.get(), zbar_fourcc('Y', '8', '0', '0'));
  z->imageSetSize(frame.get(), static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
  // zbar only reads the pixels; no cleanup handler, the image keeps ownership.
  z->imageSetData(frame.get(), image.pixels.data(), image.pixels.size(), nullptr);

  std::vector<Symbol> found;
  // Zero means no symbol and a negative number a failed scan; both return the empty list.
  if (z->scanImage(scanner.get(), frame.get()) <= 0) return found;
  for (const zbar::zbar_symbol_t* s = z->imageFirstSymbol(frame.get()); s; s = z->symbolNext(s)) {
    auto type = fromZbar(z->symbolGetType(s));
    if (!type) continue;
    // Built with the explicit length, so zero bytes inside a QR code's data do not cut the text
    // short. The copy also outlives the frame, which owns the symbol.
    std::string text(z->symbolGetData(s), z->symbolGetDataLength(s));
    // zbar reads both Code 39 kinds alike: a last character that checks the others makes
    // the symbol Code 39 mod 43, when that kind is asked for.
    if (*type == Symbology::Code39 && wanted(Symbology::Code39Mod43)) {
      // If only Code39Mod43 is wanted, a text that fails the check falls through and is dropped
      // below, as plain Code39 was not asked for. If both are wanted, it is reported as Code39
      // with its last character kept.
      if (auto checked = withoutMod43Check(text)) {
        found.push_back({Symbology::Code39Mod43, std::move(*checked)});
        continue;
      }
    }
    if (!wanted(*type)) continue;
    found.push_back({*type, std::move(text)});
  }
  return found;
}

std::vector<Symbol> BarcodeReader::decode(const ui::Image& image, const std::vector<Symbology>& types) {
  return decode(GrayImage::fromImage(image), types);
}

}  // namespace media
