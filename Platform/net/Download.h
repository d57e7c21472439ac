#pragma once
// One resumable download of an address into a file. Before the file's first byte it keeps beside
// it what the answer that began it said of the server's file, its strong validator and its total,
// and as the file grows, which of its bytes were written (net/ResumeRecord.h); once the file is
// whole the record says so. An answer whose record cannot be written fails before it writes,
// and what the file kept goes, since nothing would vouch for it. With part of the
// file there and that record kept, it asks only for the rest ("Range: bytes=N-", the validator
// as "If-Range") of the bytes the record knows (any written after it are cut off), and appends
// only a 206 of the total first stated. Part of a file kept without a record, with no strong
// validator, or whose known bytes changed on disk is fetched whole from its start, since
// nothing says its bytes are the server's. A 200 starts the file afresh; a 206 of another
// total, or a 416 stating another total or one below what the file holds, fetches the whole
// file again, once; a 416 stating the total the file already holds counts as done; any other
// status (a 304, a redirect not followed, a 2xx other than 200 and 206, anything from 400 up)
// fails and leaves the file and its record as they were, for a later resume, and so does an
// answer that is a web page (text/html) or a range that does not continue the file. Only a 200
// whose body is the whole file, or a 206 that ends it at the total stated, finishes it. A file may grow to its cap (a
// document's by default) and to no more than its answer announced: an answer past either fails
// and its file is removed, and so is a file left empty by a failure. An answer that ends short
// of what it announced fails and keeps what came; a 206 must end the file at its range's last
// byte and at the total it states, or it fails and its file is removed. A file the storage has
// no room for fails as storage full and is removed. The file is written only inside the home
// and never through a link (base/Files.h, openInHome): one that would be fails before anything
// is asked. Reports come on the main run loop; a cancelled download reports nothing, and one
// whose session ends first reports only that it was dropped, so that its owner lets go of it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/ReadLimits.h"
#include "net/Error.h"
#include "net/HttpTask.h"
#include "net/Response.h"
#include "net/ResumeRecord.h"
#include "net/Sha256.h"

namespace net {

class DownloadQueue;

class Download : public std::enable_shared_from_this<Download> {
 public:
  enum class State { ready, running, finished, failed, cancelled };

  struct Callbacks {
    // The server's answer was accepted; the bytes follow.
    std::function<void(const Response&)> response;
    // Bytes in the file so far, of the expected total (-1 when the server gives none).
    std::function<void(std::int64_t received, std::int64_t expected)> progress;
    // The end: no error when the file is complete.
    std::function<void(const std::optional<Error>&)> completion;
    // The session it was made under ended first (HttpClient::endSession): it stopped where it
    // was, and nothing else reports; the file and its record stay for a later resume. An owner
    // that shows or keeps it as running lets it go here.
    std::function<void()> dropped;
  };

  // What a document read whole may be (the viewer's cap), so what a download may fetch.
  static constexpr std::uint64_t kDocumentCap = static_cast<std::uint64_t>(base::files::SizeCap::Media);

  static std::shared_ptr<Download> create(std::string url, std::filesystem::path file, Callbacks callbacks = {},
                                          double timeout = 180, std::uint64_t maxBytes = kDocumentCap);

  const std::string& url() const { return url_; }
  const std::filesystem::path& file() const { return file_; }
  State state() const { return state_; }
  std::int64_t received() const { return received_; }
  std::int64_t expected() const { return expected_; }
  // The file name the accepted answer suggests (net/SuggestedFilename.h); empty before it.
  const std::string& suggestedFilename() const { return suggestedFilename_; }

  // Runs once; a download that ended is not started again (make a new one to resume).
  void start();
  // Stops it and keeps what the file holds; nothing is reported afterwards.
  void cancel();

 private:
  friend class DownloadQueue;
  Download(std::string url, std::filesystem::path file, Callbacks callbacks, double timeout, std::uint64_t maxBytes);
  // Asks for the file from byte `offset` on.
  void send(std::int64_t offset);
  // Its session ended first (HttpClient::endSession): it stops as cancelled, writing nothing
  // more and reporting only that; the file and its record stay as they were, for a later resume.
  void dropped();
  void onResponse(const Response& response);
  void onProgress(std::int64_t received, std::int64_t expected);
  void onCompletion(const Response& response, const std::optional<Error>& error);
  // Whether an answer of this status writes the file: a 200 the whole file, a 206 its range.
  static bool bringsTheFile(int status);
  // Whether a 206 left the file ending at its range's last byte and holding the total stated.
  bool endsItsRange(const Response& response) const;
  void end(State state, const std::optional<Error>& error);
  // The bytes the record may vouch for at the start: those it knows, when the file still begins
  // with them (and is then cut to them); 0 otherwise.
  std::uint64_t vouchedBytes(const ResumeRecord& record, std::uint64_t size);
  // At an answer that writes the file, before its first byte: the record of an answer that
  // begins the file afresh; an error when it cannot be written.
  std::optional<Error> begin(const Response& head);
  // Brings the record beside the file up to the bytes the file holds now.
  void keepRecord();
  // The record of the file whole: every byte known, and as many as its total; whether it lasts.
  bool keepWholeRecord();

  // The session it was made under (HttpClient::session).
  std::uint64_t session_;
  std::string url_;
  std::filesystem::path file_;
  Callbacks callbacks_;
  double timeout_;
  std::uint64_t maxBytes_;
  State state_ = State::ready;
  std::shared_ptr<HttpTask> task_;
  // Bytes already in the file when the request went out, and what of them the answer keeps.
  std::int64_t offset_ = 0;
  std::int64_t base_ = 0;
  // The whole file was asked for again after an answer that could not continue what was kept.
  bool restarted_ = false;
  // What the answer that began the file said of it, and the bytes of the file it vouches for;
  // the digest of the file's first bytes, as far as they have been read back.
  ResumeRecord resume_;
  Sha256 written_;
  // The record beside the file is this download's: read at its start, or written by its answer.
  bool vouching_ = false;
  std::int64_t received_ = 0;
  std::int64_t expected_ = -1;
  std::string suggestedFilename_;
  // Told when the download ends in any way, cancel included (the queue starts the next).
  std::function<void()> ended_;
};

}  // namespace net
