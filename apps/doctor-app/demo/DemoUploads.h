#pragma once
// The picture uploads of the embedded demo server: every upload is answered with one
// address per picture sent (the request's "count"), as the picture host does, and the
// pictures are kept in a folder of the sandbox home that the server serves under
// "demo/uploads", so an uploaded avatar or certificate shows again, in later runs too.
// "imgload" answers items with a "url"; the medical-record "imageUpload" answers the
// addresses themselves, each a thumbnail ("100_100_" before the name) kept beside its
// full-size picture. The club host's "imgload" gives its addresses with "tmp/" before the
// name ("demo/uploads/tmp/NAME"), and the same picture is served with and without it, as
// the club host moves an uploaded picture out of its temporary folder once it is used.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Value.h"
#include "net/DemoServer.h"
#include "net/FormEncoding.h"

class DemoStore;

class DemoUploads {
 public:
  static constexpr const char* kPictureRoute = "upload.php?command=imgload";
  static constexpr const char* kClubRoute = "club/doctorApp.interface.php?command=imgload";
  static constexpr const char* kRecordRoute = "upload.php?command=imageUpload";
  static constexpr const char* kThumbnailPrefix = "100_100_";
  // The server's path of the kept pictures.
  static constexpr const char* kServedPath = "demo/uploads";
  // The club host's temporary folder, before a picture's name.
  static constexpr const char* kTemporaryFolder = "tmp/";
  static constexpr const char* kStoreSection = "uploads";
  // An upload names at most this many pictures.
  static constexpr int kMaximumCount = 9;

  // Keeps pictures in `folder`, numbered on from what `store` says was kept before, with
  // addresses under `rootURL` ("http://host:port/").
  DemoUploads(std::shared_ptr<DemoStore> store, std::filesystem::path folder, std::string rootURL);

  // Answers both upload routes of `server` and serves the kept pictures.
  static std::shared_ptr<DemoUploads> install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                              std::filesystem::path folder);

  // Code 0 and `count` new addresses, the pictures sent kept under them in order; a count
  // that is missing, not a number or out of range is refused, and so is an upload whose
  // pictures or numbering the server's disk cannot take (DemoStore::notKept), none of it kept.
  // Runs on the server's threads.
  // `records`: the answer of "imageUpload", thumbnail addresses as texts; `temporary`: the
  // addresses name the temporary folder.
  base::Value reply(const net::form::Pairs& parameters, const std::vector<net::DemoServer::Upload>& files,
                    bool records = false, bool temporary = false);

 private:
  std::shared_ptr<DemoStore> store_;
  std::filesystem::path folder_;
  std::string rootURL_;
  std::mutex mutex_;
  int uploaded_ = 0;
};
