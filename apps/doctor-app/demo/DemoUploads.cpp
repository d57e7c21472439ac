/*
 * Numbers uploaded pictures, keeps them in a folder and answers with their addresses. install()
 * serves that folder under two paths and binds three routes to one shared object, whose reply()
 * does the work. The constructor takes up the last count from the store, and reply() moves it on
 * under the mutex: files first, then the saved count, then the one in memory, so a refusal at any
 * step leaves the numbering as it was.
 */
#include "demo/DemoUploads.h"

#include <algorithm>
#include <vector>
#include <utility>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "demo/DemoStore.h"

DemoUploads::DemoUploads(std::shared_ptr<DemoStore> store, std::filesystem::path folder, std::string rootURL)
    : store_(std::move(store)), folder_(std::move(folder)), rootURL_(std::move(rootURL)) {
  // Without a store, numbering starts at 0 and reply() keeps the count in memory only.
  if (!store_) return;
  // A count that is missing, not an integer, negative or too large for an int starts the numbering
  // at 0.
  const base::Value kept = store_->section(kStoreSection);
  if (const base::Value& count = base::member(kept, "count"); count.is_number_integer())
    uploaded_ = std::max(0, base::checkedNumber<int>(count).value_or(0));
}

base::Value DemoUploads::reply(const net::form::Pairs& parameters, const std::vector<net::DemoServer::Upload>& files,
                               bool records, bool temporary) {
  const std::string* given = net::form::find(parameters, "count");
  const std::string text = given ? *given : std::string();
  const int count = base::checkedNumber<int>(text, base::NumberReading::Integer).value_or(0);
  if (count < 1 || count > kMaximumCount) return {{"code", 1}, {"msg", "上传失败"}};
  std::lock_guard lock(mutex_);
  // Every upload gets addresses of its own, as the picture host gives them; the pictures and
  // the count that numbers them are kept before they are answered.
  base::Value data = base::Value::array();
  std::vector<std::filesystem::path> written;
  // Takes back the files this request has already written, so a refused upload leaves none of them
  // behind.
  const auto refuse = [&] {
    for (const auto& file : written) base::files::remove(file);
    return DemoStore::notKept();
  };
  // The server's disk, not the phone's: a full phone does not stop what the server keeps.
  base::storage::Elsewhere server;
  // Counts on a copy: with uploaded_ at 4 and a count of 2, the names are picture5.jpg and
  // picture6.jpg, and uploaded_ becomes 6 only after the save.
  int number = uploaded_;
  for (int i = 0; i < count; ++i) {
    const std::string name = "picture" + std::to_string(++number) + ".jpg";
    const std::string thumbnail = kThumbnailPrefix + name;
    // Only the first `count` files are kept; further ones are ignored.
    if (i < static_cast<int>(files.size())) {
      // The grid shows thumbnails at 40 points: the picture itself serves.
      for (const std::string& kept : records ? std::vector<std::string>{name, thumbnail} : std::vector<std::string>{name}) {
        if (!base::files::writeAtomically(folder_ / kept, files[i].bytes)) {
          base::logError() << "demo: an uploaded picture could not be kept; the upload is refused";
          return refuse();
        }
        written.push_back(folder_ / kept);
      }
    }
    std::string address = rootURL_ + kServedPath + "/";
    if (temporary) address += kTemporaryFolder;
    if (records)
      data.push_back(address + thumbnail);
    else
      data.push_back({{"url", address + name}});
  }
  if (store_ && !store_->save(kStoreSection, {{"count", number}})) return refuse();
  uploaded_ = number;
  return {{"code", 0}, {"msg", "上传成功"}, {"data", data}};
}

std::shared_ptr<DemoUploads> DemoUploads::install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                                  std::filesystem::path folder) {
  server.serveFolder(kServedPath, folder);
  std::string temporaryPath = std::string(kServedPath) + "/" + kTemporaryFolder;
  // Drops the closing slash, so the path served is "demo/uploads/tmp".
  temporaryPath.pop_back();
  server.serveFolder(temporaryPath, folder);
  auto uploads = std::make_shared<DemoUploads>(std::move(store), std::move(folder), server.rootURL());
  for (const char* route : {kPictureRoute, kClubRoute, kRecordRoute}) {
    const bool records = std::string_view(route) == kRecordRoute;
    const bool temporary = std::string_view(route) == kClubRoute;
    // The handler's copy of the shared pointer keeps the object alive as long as the handler
    // exists.
    server.answerUploads(route, [uploads, records, temporary](const net::form::Pairs& parameters,
                                                              const std::vector<net::DemoServer::Upload>& files) {
      return uploads->reply(parameters, files, records, temporary);
    });
  }
  return uploads;
}
