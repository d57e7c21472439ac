/*
 * Runs one guide's download through a downloader made on demand, which reports back to this
 * record. Reports update the progress and state and, for progress and completion, go on to the
 * delegate. Starting, pausing and finishing also write the download record.
 */
#include "References/ClinicGuideModel.h"

std::shared_ptr<BlobDownloader> ClinicGuideModel::bdLoader() {
  // The downloader gets a weak pointer, so the record must be owned by a shared_ptr for reports to
  // reach it.
  if (!bdLoader_) bdLoader_ = BlobDownloader::initWithURL(downloadurl, pathToFile, weak_from_this());
  return bdLoader_;
}

void ClinicGuideModel::setMultiTaskDelegate(std::weak_ptr<MultiTaskModelDelegate> delegate) {
  multiTaskDelegate_ = std::move(delegate);
  // Clearing the delegate also cuts the downloader's reports to this record.
  if (multiTaskDelegate_.expired() && bdLoader_) bdLoader_->setDelegate({});
}

void ClinicGuideModel::start(BlobDownloadManager& manager) {
  // A running download is left alone, which makes repeated calls harmless.
  if (bdLoader_ && bdLoader_->isHandedOver() && !bdLoader_->isFinished() && !bdLoader_->isDetached()) return;
  if (bdLoader_ && (bdLoader_->isHandedOver() || bdLoader_->isDetached())) {
    // Two downloaders writing one file would spoil it.
    bdLoader_->cancelDownloadAndRemoveFile(false);
    bdLoader_.reset();
  }
  started();
  record();
  manager.startDownload(bdLoader());
}

void ClinicGuideModel::pause() {
  if (bdLoader_) bdLoader_->cancelDownloadAndRemoveFile(false);
  bdLoader_.reset();
  paused();
  record();
}

void ClinicGuideModel::stopDownload() {
  // Unlike pause(), this keeps the downloader and writes no record.
  if (bdLoader_ && bdLoader_->isHandedOver()) bdLoader_->cancelDownloadAndRemoveFile(false);
}

bool ClinicGuideModel::isDownloading() const {
  return bdLoader_ && bdLoader_->isHandedOver() && !bdLoader_->isFinished() && !bdLoader_->isDetached();
}

bool ClinicGuideModel::hasOwnDownload() const {
  return bdLoader_ && bdLoader_->isHandedOver() && !bdLoader_->isDetached();
}

void ClinicGuideModel::takeDownload(ClinicGuideModel& running) {
  // The move leaves `running` without a downloader, so stopping it later cannot cancel this
  // download.
  bdLoader_ = std::move(running.bdLoader_);
  if (bdLoader_) bdLoader_->setDelegate(weak_from_this());
  tookOver(running);
}

void ClinicGuideModel::download(BlobDownloader&, const net::Response&) {}

void ClinicGuideModel::download(BlobDownloader&, std::uint64_t, std::uint64_t, float reported) {
  progressed(reported);
  tellObserver();
}

void ClinicGuideModel::download(BlobDownloader&, const net::Error& error) {
  stopped(BlobDownloader::storageFaultOf(error));
}

void ClinicGuideModel::download(BlobDownloader&, bool success, const std::string&) {
  finished(success);
  // Recorded before the observer hears of it.
  record();
  tellObserver();
}

void ClinicGuideModel::record() {
  if (downloadurl.empty()) return;
  LiteratureScreens::recordDownload(downloadurl, pathToFile + "/" + taskName, progress(), state(), title, userid);
}

void ClinicGuideModel::tellObserver() {
  if (auto observer = multiTaskDelegate_.lock()) observer->upDownTaskModel(*this);
}
