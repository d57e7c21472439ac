/*
 * Wraps one net::Download and turns its events into reports to the callbacks and the delegate.
 * initWithURL constructs the object and then calls make(), which ties the transfer's events to the
 * on... methods. These update the byte counters that progress(), remainingTime() and the
 * one-second rate timer read. Ends that are reported go through finish(), while a plain cancel or
 * a drop ends silently. Either way ended_ is set first, the timer stops, and onEnded_ tells the
 * manager last.
 */
#include "Literature/BlobDownloader.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "net/Request.h"
#include "net/ResumeRecord.h"

namespace {

constexpr double kTimeout = 180;
// The number of rate samples averaged; the timer adds one each second.
constexpr std::size_t kSamples = 6;
constexpr const char* kFolder = "BreakpointContinuingly";

// Returned by reference so that the setter can assign to it; while it is empty, freeDiskSpace()
// asks the file system.
std::function<std::uint64_t()>& freeSpaceMeasure() {
  static std::function<std::uint64_t()> measure;
  return measure;
}

// Keeps empty pieces: "a==b" gives "a", "" and "b". Text without "=" comes back as one part, so
// the result is never empty and back() may be called on it.
std::vector<std::string> partsOf(const std::string& url) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = url.find('='); at != std::string::npos; at = url.find('=', start)) {
    parts.push_back(url.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(url.substr(start));
  return parts;
}

// A part that would lead the name out of the folder. Dots cannot: the name always begins
// with "id=", so it is never "." or "..".
bool escapes(const std::string& part) {
  return part.find('/') != std::string::npos || part.find('\\') != std::string::npos ||
         part.find('\0') != std::string::npos;
}

net::Error notEnoughSpace() {
  return net::Error{BlobDownloader::kErrorDomain, BlobDownloader::NotEnoughFreeDiskSpace, "Not enough free disk space",
                    0};
}

}  // namespace

std::shared_ptr<BlobDownloader> BlobDownloader::initWithURL(const std::string& url,
                                                            const std::filesystem::path& downloadPath,
                                                            std::weak_ptr<BlobDownloaderDelegate> delegate) {
  auto downloader = std::shared_ptr<BlobDownloader>(new BlobDownloader(url, downloadPath));
  downloader->delegate_ = std::move(delegate);
  // Must follow construction: make() uses weak_from_this(), which is still empty inside the
  // constructor.
  downloader->make();
  return downloader;
}

std::shared_ptr<BlobDownloader> BlobDownloader::initWithURL(const std::string& url,
                                                            const std::filesystem::path& downloadPath,
                                                            Callbacks callbacks) {
  auto downloader = std::shared_ptr<BlobDownloader>(new BlobDownloader(url, downloadPath));
  downloader->callbacks_ = std::move(callbacks);
  // Set even if every function in the struct is empty; isDetached() goes by this flag and not by
  // the functions.
  downloader->hasCallbacks_ = true;
  downloader->make();
  return downloader;
}

BlobDownloader::BlobDownloader(std::string url, std::filesystem::path directory)
    : url_(std::move(url)), directory_(std::move(directory)) {}

BlobDownloader::~BlobDownloader() { stopTimer(); }

std::filesystem::path BlobDownloader::downloadFolder() { return base::paths::caches() / kFolder; }

std::string BlobDownloader::literatureHost() { return base::Settings::shared().string("LiteratureHostURL"); }

std::optional<std::string> BlobDownloader::fileNameOf(const std::string& url) {
  return fileNameOf(url, literatureHost());
}

// "h=5=6=7=8" splits into five parts. Normally A is the second from the end, giving "id=7=8.pdf";
// on the literature host it is the fourth, giving "id=5=8.pdf". B may be empty, so "x=12=" still
// names "id=12=.pdf".
std::optional<std::string> BlobDownloader::fileNameOf(const std::string& url, const std::string& literatureHost) {
  const auto parts = partsOf(url);
  // Every string starts with an empty one, so without the first test an unset host would apply the
  // literature rule to all addresses.
  const std::size_t from = !literatureHost.empty() && url.starts_with(literatureHost) ? 4 : 2;
  if (parts.size() < from) return std::nullopt;
  const std::string& a = parts[parts.size() - from];
  const std::string& b = parts.back();
  if (a.empty() || escapes(a) || escapes(b)) return std::nullopt;
  std::string name = "id=";
  name += a;
  name += "=";
  name += b;
  name += ".pdf";
  return base::files::fittedName(name);
}

bool BlobDownloader::isWholePdf(const std::filesystem::path& file) {
  constexpr std::uint64_t kTail = 1024;
  const std::uint64_t size = base::files::size(file);
  if (size < 5 || base::files::read(file, std::size_t{5}) != std::optional<std::string>("%PDF-")) return false;
  std::ifstream in(file, std::ios::binary);
  // A file of 5000 bytes is read from offset 3976; one of 300 bytes is read whole from 0.
  in.seekg(static_cast<std::streamoff>(size > kTail ? size - kTail : 0));
  std::string tail(static_cast<std::size_t>(std::min(size, kTail)), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  // A read that comes up short sets the stream's fail state, so a file that shrank after it was
  // measured does not pass.
  return in && tail.find("%%EOF") != std::string::npos;
}

bool BlobDownloader::isStorageFull(const net::Error& error) { return error.is(kErrorDomain, NotEnoughFreeDiskSpace); }

std::optional<base::storage::WriteFault> BlobDownloader::storageFaultOf(const net::Error& error) {
  // onCompletion() replaces the transport's storage error with the downloader's own code 2, so
  // that code is tested before the error is asked for its write fault.
  if (isStorageFull(error)) return base::storage::WriteFault::NoRoom;
  return error.writeFault();
}

std::uint64_t BlobDownloader::freeDiskSpace() {
  if (freeSpaceMeasure()) return freeSpaceMeasure()();
  return base::files::freeSpace(base::paths::home());
}

void BlobDownloader::setFreeDiskSpaceMeasure(std::function<std::uint64_t()> measure) {
  freeSpaceMeasure() = std::move(measure);
}

// An empty result is the sign for "no file": make() then creates no transfer, and startDownload()
// reports the address as invalid.
std::string BlobDownloader::pathToFile() const {
  auto name = net::isWebAddress(url_) ? fileNameOf(url_) : std::nullopt;
  return name ? (downloadFolder() / *name).string() : std::string();
}

void BlobDownloader::make() {
  const std::string file = pathToFile();
  if (file.empty()) return;
  // The transfer belongs to this object and holds these callbacks, so they take it weakly; a
  // shared pointer would keep both alive for good.
  std::weak_ptr<BlobDownloader> weak = weak_from_this();
  net::Download::Callbacks callbacks;
  callbacks.response = [weak](const net::Response& response) {
    if (auto self = weak.lock()) self->onResponse(response);
  };
  callbacks.progress = [weak](std::int64_t received, std::int64_t expected) {
    if (auto self = weak.lock()) self->onProgress(received, expected);
  };
  callbacks.completion = [weak](const std::optional<net::Error>& error) {
    if (auto self = weak.lock()) self->onCompletion(error);
  };
  callbacks.dropped = [weak] {
    if (auto self = weak.lock()) self->onDropped();
  };
  download_ = net::Download::create(url_, file, std::move(callbacks), kTimeout);
}

BlobDownloader::State BlobDownloader::state() const {
  // The recorded end outranks the transfer's state: a transfer may have finished well while the
  // file it left was refused, which must read Failed.
  if (ended_) return *ended_;
  if (!download_) return Ready;
  switch (download_->state()) {
    case net::Download::State::ready:
      return Ready;
    case net::Download::State::running:
      return Downloading;
    case net::Download::State::finished:
      return Done;
    case net::Download::State::cancelled:
      return Cancelled;
    case net::Download::State::failed:
      return Failed;
  }
  return Ready;
}

float BlobDownloader::progress() const {
  if (state() == Done) return 1.0f;
  if (expected_ <= 0) return 0.0f;
  // 1 is the end's alone: every byte may have come while the end still refuses the file, and
  // those who hear the progress take 1 for done.
  static const float kBelowOne = std::nextafter(1.0f, 0.0f);
  // Rounding alone could reach 1: 999,999,999 of 1,000,000,000 bytes becomes exactly 1.0 as a
  // float, hence the cap.
  return std::min(kBelowOne, static_cast<float>(static_cast<double>(received_) / static_cast<double>(expected_)));
}

std::int64_t BlobDownloader::remainingTime() const {
  if (speedRate_ < 1 || expected_ < 0) return -1;
  // With 10,000 bytes expected, 4,000 received and 2,000 a second, 3 seconds are left. More bytes
  // than announced give 0, not a negative time.
  const std::int64_t left = std::max<std::int64_t>(0, expected_ - static_cast<std::int64_t>(received_));
  return left / speedRate_;
}

// Add dependencies before hand-over, since the manager may queue the downloader at once. A
// downloader depending on itself would never start, so that is ignored.
void BlobDownloader::addDependentDownload(const std::shared_ptr<BlobDownloader>& download) {
  if (download && download.get() != this) dependencies_.push_back(download);
}

bool BlobDownloader::waitsForDependencies() const {
  return std::any_of(dependencies_.begin(), dependencies_.end(), [](const std::weak_ptr<BlobDownloader>& weak) {
    auto other = weak.lock();
    // Dependencies are held weakly, and one that no longer exists counts as ended.
    return other && !other->isFinished();
  });
}

void BlobDownloader::failBeforeStart(net::Error error) {
  // Reported on a later turn of the loop, as every other report is.
  base::RunLoop::main().post([self = shared_from_this(), error = std::move(error)] {
    // The posted task keeps the downloader alive until it runs. A cancel may come in between; the
    // state is then no longer Ready and nothing is reported.
    if (self->state() == Ready) self->finish(Failed, error, {});
  });
}

void BlobDownloader::onResponse(const net::Response& response) {
  expected_ = download_->expected();
  received_ = static_cast<std::uint64_t>(std::max<std::int64_t>(0, download_->received()));
  // -1 means no total was announced. Cast to unsigned it would be the largest value there is, and
  // every such download would fail for want of space.
  if (expected_ != -1 && freeDiskSpace() < static_cast<std::uint64_t>(expected_)) {
    download_->cancel();
    // An answer that started the file afresh leaves nothing worth resuming in it.
    if (response.status != 206) removeFile();
    finish(Failed, notEnoughSpace(), pathToFile());
    return;
  }
  // Started only after the space check has passed, and just once if further responses arrive.
  if (!speedTimer_) {
    std::weak_ptr<BlobDownloader> weak = weak_from_this();
    speedTimer_ = base::RunLoop::main().scheduleTimer(weak_from_this(), base::seconds(1.0), true, [weak] {
      if (auto self = weak.lock()) self->updateTransferRate();
    });
  }
  if (callbacks_.firstResponse) callbacks_.firstResponse(response);
  if (auto delegate = delegate_.lock()) delegate->download(*this, response);
}

void BlobDownloader::onProgress(std::int64_t received, std::int64_t expected) {
  received_ = static_cast<std::uint64_t>(std::max<std::int64_t>(0, received));
  expected_ = expected;
  reportProgress();
}

void BlobDownloader::reportProgress() {
  const float share = progress();
  // Remembered for onCompletion(), which uses it to tell whether a closing report of 1 is still
  // owed or an earlier share has to be taken back.
  reportedProgress_ = share;
  // Listeners get 0 for an unknown total, not the -1 that expected_ holds.
  const std::uint64_t total = expected_ > 0 ? static_cast<std::uint64_t>(expected_) : 0;
  if (callbacks_.progress) callbacks_.progress(received_, total, remainingTime(), share);
  if (auto delegate = delegate_.lock()) delegate->download(*this, received_, total, share);
}

void BlobDownloader::onCompletion(const std::optional<net::Error>& failure) {
  std::optional<net::Error> error = failure;
  if (!error && !isWholePdf(pathToFile())) {
    // Nothing to resume in it: the next start fetches the whole document again.
    removeFile();
    // Set before the progress report further down: the transfer itself may read finished, and
    // progress() would then answer 1 for a refused file.
    ended_ = Failed;
    error = net::Error{kErrorDomain, NotWholeDocument, "The download left no whole PDF", 0};
  }
  if (!error) {
    // A file that was whole already, or a last portion that came with the end: the end is 1.
    if (reportedProgress_ < 1.0f) {
      // Must come before reportProgress(), because progress() gives 1 only in the Done state.
      ended_ = Done;
      received_ = static_cast<std::uint64_t>(std::max<std::int64_t>(0, download_->received()));
      // Gives the last report a real total when none was announced: -1 with 5,000 bytes received
      // becomes 5,000.
      expected_ = std::max<std::int64_t>(expected_, static_cast<std::int64_t>(received_));
      reportProgress();
    }
    finish(Done, std::nullopt, pathToFile());
    return;
  }
  if (reportedProgress_ > 0 && !base::files::exists(pathToFile())) {
    // The file went with the failure (it outgrew what was announced, or was no whole PDF):
    // nothing of it is left.
    received_ = 0;
    reportProgress();
  }
  if (error->is(net::Error::kTransportDomain, net::Error::storageFull)) {
    // The file went with the write that found no room, as the check before the first byte would
    // have told.
    finish(Failed, notEnoughSpace(), pathToFile());
    return;
  }
  if (error->domain == net::Error::kDownloadDomain && error->code == net::Error::badStatus) {
    std::string text = "Erroneous HTTP status code " + std::to_string(error->status);
    text += " (";
    text += net::reasonPhrase(error->status);
    text += ")";
    // The status goes along as a number too, so callers need not parse it out of the text.
    finish(Failed, net::Error{kErrorDomain, HTTPStatus, std::move(text), error->status}, pathToFile());
    return;
  }
  finish(Failed, error, pathToFile());
}

// Ends the downloader as a cancel without removal does: no error or completion is reported, but
// the manager is still told, so that it drops this entry and starts what waited.
void BlobDownloader::onDropped() {
  ended_ = Cancelled;
  stopTimer();
  if (auto ended = std::move(onEnded_)) ended();
}

void BlobDownloader::finish(State state, const std::optional<net::Error>& error, const std::string& path) {
  // Recorded before anyone is called, so a listener that asks for state() already sees the end.
  ended_ = state;
  stopTimer();
  // A listener may let go of the last other reference during its report; this one keeps the object
  // alive to the end of the method.
  auto self = shared_from_this();
  if (error) {
    if (callbacks_.error) callbacks_.error(*error);
    if (auto delegate = delegate_.lock()) delegate->download(*this, *error);
  }
  if (callbacks_.complete) callbacks_.complete(!error, path);
  if (auto delegate = delegate_.lock()) delegate->download(*this, !error, path);
  // Comes after the reports, so listeners have heard of this end before the manager queues what
  // depended on it.
  if (auto ended = std::move(onEnded_)) ended();
}

void BlobDownloader::cancelDownloadAndRemoveFile(bool remove) {
  const State now = state();
  // Once ended, a downloader ignores a cancel, even one that asks for the file's removal.
  if (now != Ready && now != Downloading) return;
  auto self = shared_from_this();
  if (download_) download_->cancel();
  if (remove) {
    const std::string file = pathToFile();
    if (!file.empty() && !removeFile()) {
      // Here the cancel turns into a reported failure, with an empty path in the completion.
      finish(Failed, net::Error::download(net::Error::fileFailed, "Cannot remove " + file), {});
      return;
    }
  }
  // Set before onEnded_ runs, since the manager reads state() there to decide whether to call its
  // stop handler. It also covers a downloader without a transfer, which would otherwise still read
  // Ready.
  ended_ = Cancelled;
  stopTimer();
  if (auto ended = std::move(onEnded_)) ended();
}

bool BlobDownloader::removeFile() const {
  net::ResumeRecord::remove(pathToFile());
  // The result speaks for the file alone; the outcome of removing the resume record is not passed
  // on.
  return base::files::removeFileInHome(pathToFile());
}

void BlobDownloader::updateTransferRate() {
  if (samples_.size() >= kSamples) samples_.erase(samples_.begin());
  // The subtraction is unsigned, so the minimum guards against wrapping: if the count falls from
  // 5,000 to 0, the sample is 0.
  samples_.push_back(received_ - std::min(received_, previousTotal_));
  previousTotal_ = received_;
  std::uint64_t sum = 0;
  for (auto sample : samples_) sum += sample;
  // Divides by the samples held so far, at least the one just added. Totals of 1,000, 4,000 and
  // 4,000 give samples of 1,000, 3,000 and 0, a mean of 1,333.
  speedRate_ = static_cast<std::int64_t>(sum / samples_.size());
}

// May be called repeatedly or with no timer running; the destructor calls it again after a normal
// end.
void BlobDownloader::stopTimer() {
  if (speedTimer_) speedTimer_->invalidate();
  speedTimer_.reset();
}
