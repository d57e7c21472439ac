#pragma once
// The camera pointed at codes: while running it reports each recognised code of the
// kinds it was asked for. What the camera sees is fed by tests (and the demo): a
// code given as text, or a picture that is read with zbar. A scanner without a
// camera never runs, and one the user has not allowed the camera sees nothing.

#include <memory>
#include <string>
#include <vector>

#include "media/GrayImage.h"
#include "media/Symbology.h"

namespace ui {
class Image;
}

namespace media {

class CodeScannerDelegate;

class CodeScanner : public std::enable_shared_from_this<CodeScanner> {
 public:
  // Part of the camera's frame to search, in 0..1 of its width and height.
  struct RectOfInterest {
    double x = 0, y = 0, width = 1, height = 1;
    bool operator==(const RectOfInterest&) const = default;
  };

  static std::shared_ptr<CodeScanner> create() { return std::shared_ptr<CodeScanner>(new CodeScanner()); }

  void setDelegate(std::weak_ptr<CodeScannerDelegate> delegate) { delegate_ = std::move(delegate); }
  // Every kind when there is a camera, none without.
  std::vector<Symbology> availableTypes() const;
  // The kinds to report; kinds the scanner does not offer are left out. None by default.
  void setTypes(const std::vector<Symbology>& types);
  const std::vector<Symbology>& types() const { return types_; }
  void setRectOfInterest(const RectOfInterest& rect) { rect_ = rect; }
  const RectOfInterest& rectOfInterest() const { return rect_; }

  // Starts the camera (asking the user first when never asked); no effect without a camera.
  void startRunning();
  void stopRunning() { running_ = false; }
  bool isRunning() const { return running_; }

  // What the camera sees, delivered to every running scanner of the sandbox; false when
  // no scanner runs to see it.
  static bool present(Symbology type, const std::string& text);
  static void present(const GrayImage& picture);
  static void present(const ui::Image& picture);
  // Whether a scanner of the sandbox runs to see what is held up.
  static bool anyRunning();

 private:
  CodeScanner() = default;
  // Reports the codes of the kinds this scanner looks for, on the main queue.
  void see(std::vector<Symbol> codes);

  std::weak_ptr<CodeScannerDelegate> delegate_;
  std::vector<Symbology> types_;
  RectOfInterest rect_;
  bool running_ = false;
};

}  // namespace media
