/*
 * Draws a button that downloads one guide document and reports the progress as a percentage and an
 * arc. A touch runs loadingAction(), which fetches into a numbered temporary file; the progress
 * callback feeds setProgress(), and a completion without error lets finished() copy the file to
 * the documents folder before the temporary is removed. The callbacks hold the view and the
 * download weakly, while the view's list owns the downloads.
 */
#include "Literature/ZVProgressView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Tool/ApiPaths.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "net/Download.h"
#include "net/ResumeRecord.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace {

const ui::Rect kButtonFrame{20, 20, 60, 60};

// The host (and port) of an address: what stands between "://" and the next "/".
std::string authorityOf(const std::string& url) {
  std::size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  const std::size_t end = url.find('/', start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::shared_ptr<ZVProgressView> ZVProgressView::create(ui::Rect frame) {
  auto view = std::make_shared<ZVProgressView>(frame);
  view->setBackgroundColor(ui::Color::rgba(1, 0.5, 0));
  view->loadBtn_ = ui::Button::create(ui::Button::Type::Custom, kButtonFrame);
  view->loadBtn_->setBackgroundColor(ui::Color::rgba(1, 0, 0));
  view->loadBtn_->setAccessibilityLabel("下载");
  view->loadBtn_->addTarget(view, &ZVProgressView::loadingAction, ui::Control::TouchUpInside);
  view->addSubview(view->loadBtn_);
  return view;
}

ZVProgressView::ZVProgressView(ui::Rect frame) : ui::View(frame) {}

std::string ZVProgressView::url() {
  // Only the host and port of the configured address are used; its own scheme and path do not
  // carry over.
  return ApiPaths::withQuery("http://" + authorityOf(base::Settings::shared().apiBaseURL()) +
                                 std::string(ApiPaths::kGuideDownload),
                             {{"c", "download"}, {"a", "download"}, {"id", kGuideId}, {"userid", kUserId}});
}

std::optional<std::filesystem::path> ZVProgressView::destinationFor(const std::string& suggested) {
  // Only a plain name of the documents folder: nothing is written anywhere else. Escaped, it takes
  // no form of the names the application gives its own files there (its records, their
  // temporaries and copies set aside), so a download never lands on a record.
  if (suggested.empty() || suggested == "." || suggested.find('/') != std::string::npos ||
      suggested.find('\\') != std::string::npos || suggested.find("..") != std::string::npos ||
      suggested.find('\0') != std::string::npos)
    return std::nullopt;
  return base::paths::documents() / base::files::outsideDocumentName(suggested);
}

void ZVProgressView::setProgress(double progress) {
  progress_ = progress;
  char title[32];
  // The progress is a fraction, so 0.256 becomes "25.60%"; it is not clamped.
  std::snprintf(title, sizeof title, "%.02f%%", progress * 100);
  loadBtn_->setTitle(std::string(title));
  loadBtn_->setTitleColor(ui::Color::rgba(1, 0, 0));
  loadBtn_->titleLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
  setNeedsLayout();
}

std::optional<ZVProgressView::Arc> ZVProgressView::progressArc() const {
  if (progress_ <= 0) return std::nullopt;
  const ui::Rect box = bounds();
  Arc arc;
  arc.center = box.center();
  // With bounds of 100 by 100 the radius is 0.6 * 100 - 5 = 55, which clears the corners of the
  // 60-wide button, about 42 from the centre.
  arc.radius = 0.6 * std::min(box.width(), box.height()) - 5;
  arc.startAngle = -std::numbers::pi / 2;
  // Angles count from twelve o'clock, -π/2: a progress of 0.25 ends at 0, three o'clock, and 1
  // ends at 3π/2, a full turn.
  arc.endAngle = progress_ * 2 * std::numbers::pi - std::numbers::pi / 2;
  return arc;
}

void ZVProgressView::loadingAction() {
  // The list of downloads never shrinks, so each touch of this view gets a number of its own,
  // starting at 1.
  const std::filesystem::path temporary =
      base::paths::tmp() / ("progress-download-" + std::to_string(downloads_.size() + 1) + ".tmp");
  base::files::remove(temporary);
  auto weak = weakSelf<ZVProgressView>();
  // The completion callback has to exist before the download it needs, so it reads it from this
  // holder, filled after create(). A strong pointer here would let the download own itself through
  // its callback.
  auto holder = std::make_shared<std::weak_ptr<net::Download>>();
  net::Download::Callbacks callbacks;
  callbacks.progress = [weak](std::int64_t received, std::int64_t expected) {
    // Without an announced length the title stays as it was.
    auto self = weak.lock();
    // The check also keeps the division from meeting a zero length.
    if (self && expected > 0) self->setProgress(static_cast<double>(received) / static_cast<double>(expected));
  };
  callbacks.completion = [weak, holder](const std::optional<net::Error>& error) {
    auto self = weak.lock();
    auto download = holder->lock();
    if (!self || !download) return;
    if (!error) self->finished(download);
    // This must follow finished(), which copies from this file. Failed downloads are cleared too,
    // together with their resume record, so nothing is left to resume.
    base::files::remove(download->file());
    net::ResumeRecord::remove(download->file());
  };
  auto download = net::Download::create(url(), temporary, std::move(callbacks));
  *holder = download;
  // The holder is weak, so this entry keeps the download alive once the function returns.
  downloads_.push_back(download);
  download->start();
}

void ZVProgressView::finished(const std::shared_ptr<net::Download>& download) {
  const auto destination = destinationFor(download->suggestedFilename());
  // An existing copy stays; the new one is dropped.
  if (!destination || base::files::exists(*destination)) return;
  if (base::files::copy(download->file(), *destination)) base::logInfo() << "下载完成: " << destination->string();
}
