#include "net/Download.h"

#include <unistd.h>

#include <cerrno>

#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/RunLoop.h"
#include "net/ContentRange.h"
#include "net/HttpClient.h"
#include "net/SuggestedFilename.h"

namespace net {

namespace {

// Bytes the file grows by between two writes of its record.
constexpr std::uint64_t kRecordStep = std::uint64_t{1} << 20;

}  // namespace

std::shared_ptr<Download> Download::create(std::string url, std::filesystem::path file, Callbacks callbacks,
                                           double timeout, std::uint64_t maxBytes) {
  return std::shared_ptr<Download>(
      new Download(std::move(url), std::move(file), std::move(callbacks), timeout, maxBytes));
}

Download::Download(std::string url, std::filesystem::path file, Callbacks callbacks, double timeout,
                   std::uint64_t maxBytes)
    : session_(HttpClient::shared().session()),
      url_(std::move(url)),
      file_(std::move(file)),
      callbacks_(std::move(callbacks)),
      timeout_(timeout),
      maxBytes_(maxBytes) {}

void Download::start() {
  if (state_ != State::ready) return;
  state_ = State::running;
  // A download made under a session that has ended since (one that waited in a queue) is of
  // that session, and goes no further.
  if (session_ != HttpClient::shared().session()) {
    base::RunLoop::main().post([self = shared_from_this()] { self->dropped(); });
    return;
  }
  // A file that shares its data with another name (a hard link, perhaps from outside the home)
  // is none of this download's to resume: that name goes and the download starts anew.
  base::files::removeHardLinkedInHome(file_);
  const auto kept = file_.has_filename() ? base::files::sizeInHome(file_) : std::nullopt;
  if (!kept) {
    // A link, another kind of file or a folder out of the home where the file goes: errno says which.
    auto error = Error::writeFailed(file_.has_filename() ? errno : EISDIR, "Will not write " + file_.string());
    base::RunLoop::main().post([self = shared_from_this(), error] {
      if (self->state_ == State::running) self->end(State::failed, error);
    });
    return;
  }
  // Kept bytes are resumed only on the word of the answer that began them.
  const auto record = *kept > 0 ? ResumeRecord::read(file_) : std::nullopt;
  const std::uint64_t from = record ? vouchedBytes(*record, *kept) : 0;
  if (from > 0) {
    resume_ = *record;
    vouching_ = true;
  }
  send(static_cast<std::int64_t>(from));
}

std::uint64_t Download::vouchedBytes(const ResumeRecord& record, std::uint64_t size) {
  if (!record.vouches() || size < record.kept) return 0;
  Sha256 known;
  if (!known.addFile(file_, 0, record.kept) || known.hex() != record.digest) return 0;
  // Bytes past those the record knows came after it was last written (the application was
  // stopped on its way): nothing vouches for them, so they go and come again.
  if (size > record.kept) {
    const int fd = base::files::openInHome(file_, true);
    const bool cut = fd >= 0 && base::files::truncateFile(fd, record.kept);
    if (fd >= 0) ::close(fd);
    if (!cut) return 0;
  }
  written_ = known;
  return record.kept;
}

std::optional<Error> Download::begin(const Response& head) {
  // A range continues the file its record vouches for already.
  if (head.status == 206) return std::nullopt;
  resume_ = ResumeRecord::of(head);
  written_ = {};
  vouching_ = resume_.write(file_, base::files::Outlasts::Process);
  if (vouching_) return std::nullopt;
  const int failure = errno;
  // Nothing would vouch for the bytes to come, and nothing vouches for those kept any more.
  base::files::removeFileInHome(file_);
  return Error::writeFailed(failure, "Could not keep the record of " + file_.filename().string());
}

void Download::keepRecord() {
  if (!vouching_) return;
  const auto size = base::files::sizeInHome(file_);
  // A file shorter than what was read of it changed under the download: nothing of it is known.
  if (!size || *size < written_.length() || !written_.addFile(file_, written_.length(), *size)) {
    written_ = {};
    resume_.kept = 0;
    vouching_ = false;
    ResumeRecord::remove(file_);
    return;
  }
  if (resume_.kept == written_.length()) return;
  resume_.kept = written_.length();
  resume_.digest = written_.hex();
  resume_.write(file_, base::files::Outlasts::Process);
}

bool Download::keepWholeRecord() {
  keepRecord();
  if (!vouching_) return true;
  // Every byte came: the file's total is what it holds, whatever the answer stated of it. Said
  // whole, the record lasts, as the bytes it names do already.
  resume_.total = resume_.kept;
  return resume_.write(file_);
}

void Download::send(std::int64_t offset) {
  Request request;
  request.url = url_;
  request.timeout = timeout_;
  // A large file on a slow line may take long; only a stalled one is given up, and the
  // next start resumes where it stopped.
  request.resourceTimeout = Request::kDefaultResourceTimeout;
  request.downloadFile = file_;
  request.maxDownloadBytes = maxBytes_;
  request.downloadRefusesPages = true;
  request.followsRedirectsAcrossHosts = true;
  offset_ = offset;
  if (offset_ > 0) {
    request.setHeader("Range", "bytes=" + std::to_string(offset_) + "-");
    // A server whose file changed answers the whole new file instead.
    if (!resume_.validator.empty()) request.setHeader("If-Range", resume_.validator);
    request.downloadResumesTotal = resume_.total;
  } else {
    // Whatever the file keeps is replaced by the answer, which leaves its own record.
    ResumeRecord::remove(file_);
    resume_ = {};
    written_ = {};
    vouching_ = false;
  }
  std::weak_ptr<Download> weak = weak_from_this();
  request.downloadBegins = [weak](const Response& head) -> std::optional<Error> {
    auto self = weak.lock();
    return self ? self->begin(head) : std::nullopt;
  };
  HttpClient::Callbacks callbacks;
  callbacks.response = [weak](const Response& response) {
    if (auto self = weak.lock()) self->onResponse(response);
  };
  callbacks.downloadProgress = [weak](std::int64_t received, std::int64_t expected) {
    if (auto self = weak.lock()) self->onProgress(received, expected);
  };
  callbacks.dropped = [weak] {
    if (auto self = weak.lock()) self->dropped();
  };
  // The completion keeps the download alive until it has reported.
  callbacks.completion = [self = shared_from_this()](const Response& response, const std::optional<Error>& error) {
    self->onCompletion(response, error);
  };
  task_ = HttpClient::shared().start(std::move(request), std::move(callbacks));
}

void Download::onResponse(const Response& response) {
  // Only these answers bring bytes of the file; any other leaves it, and what it keeps, alone.
  if (!bringsTheFile(response.status)) return;
  base_ = response.status == 206 ? offset_ : 0;
  received_ = base_;
  expected_ = response.expectedLength >= 0 ? base_ + response.expectedLength : -1;
  suggestedFilename_ = net::suggestedFilename(response);
  if (callbacks_.response) callbacks_.response(response);
}

void Download::onProgress(std::int64_t received, std::int64_t) {
  received_ = base_ + received;
  // The record, written before the first byte, follows the file a step at a time, so a download
  // stopped without an end (the application quit on its way) resumes from the last step.
  if (static_cast<std::uint64_t>(received_) >= resume_.kept + kRecordStep) keepRecord();
  if (callbacks_.progress) callbacks_.progress(received_, expected_);
}

void Download::onCompletion(const Response& response, const std::optional<Error>& error) {
  if (state_ != State::running) return;
  if (error && response.status == 206 && !restarted_ && resume_.total) {
    // The server's file is no longer the one whose beginning is kept: fetch the new one whole.
    auto range = ContentRange::parse(response.header("Content-Range"));
    if (range && range->total != resume_.total) {
      restarted_ = true;
      send(0);
      return;
    }
  }
  if (error) {
    // Bytes past the cap or past what the answer announced, or a range that ends short, spoil
    // the whole file; and a file the storage had no room for keeps nothing half-written.
    const bool spoilt = response.status < 300 && (error->is(Error::kTransportDomain, Error::replyTooLarge) ||
                                                  error->is(Error::kTransportDomain, Error::replyTooShort));
    if (spoilt || error->is(Error::kTransportDomain, Error::storageFull)) base::files::removeFileInHome(file_);
    end(State::failed, error);
    return;
  }
  if (response.status == 416) {
    auto range = ContentRange::parse(response.header("Content-Range"));
    const bool firstStated = range && range->total && (!resume_.total || range->total == resume_.total);
    if (firstStated && *range->total == static_cast<std::uint64_t>(offset_)) {
      received_ = expected_ = offset_;
      end(State::finished, std::nullopt);
      return;
    }
    // The file kept is longer than the server's, or the server's is another: no range of it
    // can be asked for, so the whole file comes again (once), in place of what was kept.
    if (range && range->total && (!firstStated || *range->total < static_cast<std::uint64_t>(offset_)) &&
        !restarted_) {
      restarted_ = true;
      send(0);
      return;
    }
  }
  if (response.status >= 400) {
    end(State::failed, Error::httpStatus(response.status, Error::kDownloadDomain));
    return;
  }
  if (response.status == 206 && !endsItsRange(response)) {
    base::files::removeFileInHome(file_);
    end(State::failed, Error::download(Error::replyTooShort, "The range " + response.header("Content-Range") +
                                                                 " left " + file_.filename().string() +
                                                                 " short of its end"));
    return;
  }
  // A 304 or any other answer that brought no bytes of the file (a redirect that was not
  // followed, a 2xx other than 200) says nothing of the part kept: it stays, with its record,
  // for a later resume. A resume asks for no validation, so a 304 is never an answer to it.
  if (!bringsTheFile(response.status)) {
    end(State::failed, Error::httpStatus(response.status, Error::kDownloadDomain));
    return;
  }
  end(State::finished, std::nullopt);
}

bool Download::bringsTheFile(int status) { return status == 200 || status == 206; }

bool Download::endsItsRange(const Response& response) const {
  const auto range = ContentRange::parse(response.header("Content-Range"));
  const auto size = base::files::sizeInHome(file_);
  return range && range->last && size && *size == *range->last + 1 && (!range->total || *range->total == *size);
}

void Download::end(State state, const std::optional<Error>& error) {
  std::optional<Error> told = error;
  // A file said whole is whole after a power cut too: its bytes and its name last before its
  // record, or anyone told, says so. One that cannot be made to last stays a part to resume.
  if (state == State::finished && base::files::exists(file_) &&
      (!base::files::makeLasting(file_) || !keepWholeRecord())) {
    state = State::failed;
    told = Error::writeFailed(errno, "Could not keep " + file_.filename().string());
  }
  state_ = state;
  // An empty file (the write failed at once, as on a full disk) holds nothing to resume.
  if (state == State::failed && base::files::sizeInHome(file_) == std::optional<std::uint64_t>(0))
    base::files::removeFileInHome(file_);
  // A removed file has nothing left to resume; a whole one's record was kept above.
  if (!base::files::exists(file_))
    ResumeRecord::remove(file_);
  else if (state != State::finished)
    keepRecord();
  task_.reset();
  if (callbacks_.completion) callbacks_.completion(told);
  if (auto ended = std::move(ended_)) ended();
}

void Download::dropped() {
  if (state_ != State::running) return;
  state_ = State::cancelled;
  task_.reset();
  if (callbacks_.dropped) callbacks_.dropped();
  if (auto ended = std::move(ended_)) ended();
}

void Download::cancel() {
  if (state_ != State::ready && state_ != State::running) return;
  const bool started = state_ == State::running;
  state_ = State::cancelled;
  if (task_) task_->cancel();
  task_.reset();
  // The file is closed now: the record takes what it holds.
  if (started) keepRecord();
  if (auto ended = std::move(ended_)) ended();
}

}  // namespace net
