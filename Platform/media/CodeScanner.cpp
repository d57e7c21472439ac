/*
 * Passes codes held up to the camera on to the sandbox's running scanners. startRunning enters a
 * scanner in a shared list of weak pointers; present walks the running ones, and each filters by
 * its own types and permission before posting to its delegate on the main queue. Types start
 * empty, so setTypes must be called before anything is reported.
 */
#include "media/CodeScanner.h"

#include <algorithm>

#include "base/Dispatch.h"
#include "base/SandboxScoped.h"
#include "media/BarcodeReader.h"
#include "media/Camera.h"
#include "media/CodeScannerDelegate.h"

namespace media {

namespace {

// The scanners of the sandbox that have been started.
struct Scanners {
  std::vector<std::weak_ptr<CodeScanner>> started;
};

std::shared_ptr<Scanners> scanners() {
  static base::SandboxScoped<Scanners> scoped;
  return scoped.get([] { return std::make_shared<Scanners>(); });
}

// Drops released scanners from the list; stopped ones stay in it but are skipped. The strong
// pointers returned keep each scanner alive while present loops over them.
std::vector<std::shared_ptr<CodeScanner>> runningScanners() {
  auto all = scanners();
  std::erase_if(all->started, [](const auto& weak) { return weak.expired(); });
  std::vector<std::shared_ptr<CodeScanner>> running;
  for (const auto& weak : all->started)
    if (auto scanner = weak.lock(); scanner && scanner->isRunning()) running.push_back(scanner);
  return running;
}

}  // namespace

std::vector<Symbology> CodeScanner::availableTypes() const {
  return Camera::isAvailable() ? allSymbologies() : std::vector<Symbology>{};
}

// Keeps the order asked for and drops repeats: QRCode, EAN8, QRCode gives QRCode, EAN8. Without a
// camera the list ends up empty, and stays so until this is called again.
void CodeScanner::setTypes(const std::vector<Symbology>& types) {
  auto offered = availableTypes();
  types_.clear();
  for (auto type : types)
    if (std::find(offered.begin(), offered.end(), type) != offered.end() &&
        std::find(types_.begin(), types_.end(), type) == types_.end())
      types_.push_back(type);
}

void CodeScanner::startRunning() {
  if (running_ || !Camera::isAvailable()) return;
  // The answer is not awaited: the scanner runs at once, and see() discards codes until the status
  // is Authorized.
  if (Camera::authorizationStatus() == AuthorizationStatus::NotDetermined) Camera::requestAccess(nullptr);
  running_ = true;
  auto all = scanners();
  auto self = shared_from_this();
  // Starting again after a stop must not add a second entry, or each code would be delivered
  // twice.
  if (std::none_of(all->started.begin(), all->started.end(), [&](const auto& w) { return w.lock() == self; }))
    all->started.push_back(self);
}

void CodeScanner::see(std::vector<Symbol> codes) {
  // A camera the user has not allowed shows the application nothing.
  if (!running_ || Camera::authorizationStatus() != AuthorizationStatus::Authorized) return;
  std::erase_if(codes, [&](const Symbol& s) { return std::find(types_.begin(), types_.end(), s.type) == types_.end(); });
  if (codes.empty()) return;
  base::dispatch::async(base::dispatch::mainQueue(), [weak = weak_from_this(), codes = std::move(codes)] {
    auto self = weak.lock();
    // Checked again because the scanner may have been stopped or released since the codes were
    // queued.
    if (!self || !self->running_) return;
    if (auto delegate = self->delegate_.lock()) delegate->scannerDidOutputCodes(*self, codes);
  });
}

bool CodeScanner::present(Symbology type, const std::string& text) {
  auto running = runningScanners();
  for (const auto& scanner : running) scanner->see({Symbol{type, text}});
  // True means a scanner was running, even if it ignored the code for its kind or for lack of
  // permission.
  return !running.empty();
}

bool CodeScanner::anyRunning() { return !runningScanners().empty(); }

void CodeScanner::present(const GrayImage& picture) {
  // Each scanner reads the picture for its own kinds: the one symbol may count as Code 39
  // for one scanner and as Code 39 mod 43 for another.
  for (const auto& scanner : runningScanners()) scanner->see(BarcodeReader::decode(picture, scanner->types_));
}

void CodeScanner::present(const ui::Image& picture) { present(GrayImage::fromImage(picture)); }

}  // namespace media
