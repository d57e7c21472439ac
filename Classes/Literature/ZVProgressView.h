#pragma once
// A square download button that shows how far its download came: touched, it fetches the
// one fixed guide document of the API server's host, titles itself with the percentage and
// keeps a progress arc around it, and copies the finished file into the documents folder
// under the name the answer suggests, escaped so that it is never one the application gives
// its own files there (an empty name, one with "/" or "..", or one already there is refused,
// and the new copy dropped). Every touch starts a download of its own;
// all of them report into the one title. No screen places it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/View.h"

namespace net {
class Download;
}
namespace ui {
class Button;
}

class ZVProgressView : public ui::View {
 public:
  static constexpr const char* kGuideId = "8";
  static constexpr const char* kUserId = "10086";
  static constexpr double kTitleFontSize = 9;

  // The arc drawn around the button: from `startAngle` clockwise to `endAngle`, in radians.
  struct Arc {
    ui::Point center;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    double lineWidth = 1;
  };

  static std::shared_ptr<ZVProgressView> create(ui::Rect frame);
  explicit ZVProgressView(ui::Rect frame);

  // The fixed address, on the API server's host.
  static std::string url();
  // The name the finished file is copied under, fitted to what the file system takes, or
  // nothing when `suggested` is refused.
  static std::optional<std::filesystem::path> destinationFor(const std::string& suggested);

  const std::shared_ptr<ui::Button>& loadBtn() const { return loadBtn_; }
  double progress() const { return progress_; }
  void setProgress(double progress);
  // The arc as it is drawn now; nothing before any progress.
  std::optional<Arc> progressArc() const;
  // Every download started, the latest last.
  const std::vector<std::shared_ptr<net::Download>>& downloads() const { return downloads_; }

  // The button's touch: starts a download.
  void loadingAction();

 private:
  void finished(const std::shared_ptr<net::Download>& download);

  std::shared_ptr<ui::Button> loadBtn_;
  double progress_ = 0;
  std::vector<std::shared_ptr<net::Download>> downloads_;
};
