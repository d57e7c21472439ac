#pragma once
// "扫一扫": the camera reads one code through a 280-point window in the middle of the
// screen. A web address goes to the server, which says whether it is a doctor's card: then
// the friend request to that doctor opens, else the address as a web page; any other text
// opens as plain text. After the first code, or once the screen is closed, the camera and
// the window's animation stop.

#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "media/CodeScanner.h"
#include "media/CodeScannerDelegate.h"
#include "ui/Geometry.h"

namespace base {
class Timer;
}
namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

class QRCodeViewController : public BasicViewController, public media::CodeScannerDelegate {
 public:
  // The side of the scanning window, in points.
  static constexpr double kWindowSide = 280;
  // The animated picture grows by a point each tick, from the shortest height to the window's.
  static constexpr double kTickSeconds = 0.01;
  static constexpr double kShortestLine = 10;

  ~QRCodeViewController() override;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // Each time the screen shows, a camera the user refused is named in an alert.
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void scannerDidOutputCodes(media::CodeScanner& scanner, const std::vector<media::Symbol>& codes) override;
  // What a code means: only the first of the screen's life is acted on.
  void checkQrStr(const std::string& text);

  // The camera's part of the picture that `window` covers, for a view of `bounds` (the
  // application frame): vertical offset and horizontal offset as the camera turned on its
  // side sees them, each over the side it runs along, then the sizes likewise.
  static media::CodeScanner::RectOfInterest getScanCrop(const ui::Rect& window, const ui::Rect& bounds);
  // The kinds of code asked for, in order, when the camera offers QR or Code 128.
  static const std::vector<media::Symbology>& codeTypes();

  // The camera as the screen set it up, and the animation timer while it runs.
  const std::shared_ptr<media::CodeScanner>& output() const { return output_; }
  const std::shared_ptr<base::Timer>& timer() const { return timer_; }

 private:
  void setUpCamera();
  void startAnimation();
  void tick();
  void stopScanning();
  void pushResult(const std::shared_ptr<ui::ViewController>& screen, bool animated);
  ui::Rect windowFrame() const;

  bool isCheckQrl_ = false;
  std::shared_ptr<media::CodeScanner> output_;
  std::shared_ptr<base::Timer> timer_;
  double imageHeightConstraint_ = kShortestLine;
  std::shared_ptr<ui::ImageView> SCannerRangeImageView_;
  std::shared_ptr<ui::ImageView> lineImageView_;
  std::shared_ptr<ui::Label> infoLabel_;
  std::vector<std::shared_ptr<ui::View>> OverlayView_;
};
