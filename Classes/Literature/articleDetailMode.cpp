/*
 * Ties a literature record to the download of its full text. start() marks the task as started and
 * hands a fresh downloader to the manager; the downloader then reports back through the download()
 * overloads, which update the task's state and, for progress and completion, pass the model on to
 * the observer.
 */
#include "Literature/articleDetailMode.h"

#include "base/Value.h"

bool articleDetailMode::offersFullText() const {
  // The NSTL collection's full texts cannot be fetched here.
  return DBID != "WF_NSTL" && base::intValue(HasOriginalDoc) != 0;
}

std::shared_ptr<BlobDownloader> articleDetailMode::bdLoader() {
  bdLoader_ = BlobDownloader::initWithURL(downloadurl, pathToFile, weak_from_this());
  bdLoader_->setIsDoctor_article(true);
  return bdLoader_;
}

void articleDetailMode::start(BlobDownloadManager& manager) {
  // The state is set first, so a report arriving during startDownload() is not overwritten.
  started();
  manager.startDownload(bdLoader());
}

bool articleDetailMode::isRunning() const {
  return bdLoader_ && bdLoader_->isHandedOver() && !bdLoader_->isFinished() && !bdLoader_->isDetached();
}

void articleDetailMode::stopDownload() {
  // Unlike isRunning(), this does not ask about detachment, so a downloader that reports to nobody
  // can still be stopped.
  if (bdLoader_ && bdLoader_->isHandedOver() && !bdLoader_->isFinished()) bdLoader_->cancelDownloadAndRemoveFile(false);
}

void articleDetailMode::setMultiTaskDelegate(std::weak_ptr<MultiTaskModelDelegate> delegate) {
  multiTaskDelegate_ = std::move(delegate);
  // An observer that has already been destroyed counts as none here.
  if (multiTaskDelegate_.expired() && bdLoader_) bdLoader_->setDelegate({});
}

void articleDetailMode::download(BlobDownloader&, const net::Response&) {}

void articleDetailMode::download(BlobDownloader&, std::uint64_t, std::uint64_t, float reported) {
  progressed(reported);
  tellObserver();
}

void articleDetailMode::download(BlobDownloader&, const net::Error& error) {
  stopped(BlobDownloader::storageFaultOf(error));
}

void articleDetailMode::download(BlobDownloader&, bool success, const std::string&) {
  finished(success);
  tellObserver();
}

void articleDetailMode::tellObserver() {
  if (auto observer = multiTaskDelegate_.lock()) observer->upDownLoadTaskModel(*this);
}
