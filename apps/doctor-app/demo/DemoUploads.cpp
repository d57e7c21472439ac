#include "demo/DemoUploads.h"

#include <algorithm>
#include <utility>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "demo/DemoStore.h"

DemoUploads::DemoUploads(std::shared_ptr<DemoStore> store, std::filesystem::path folder, std::string rootURL)
    : store_(std::move(store)), folder_(std::move(folder)), rootURL_(std::move(rootURL)) {
  if (!store_) return;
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
  // Every upload gets addresses of its own, as the picture host gives them.
  base::Value data = base::Value::array();
  for (int i = 0; i < count; ++i) {
    const std::string name = "picture" + std::to_string(++uploaded_) + ".jpg";
    const std::string thumbnail = kThumbnailPrefix + name;
    if (i < static_cast<int>(files.size())) {
      base::files::writeAtomically(folder_ / name, files[i].bytes);
      // The grid shows thumbnails at 40 points: the picture itself serves.
      if (records) base::files::writeAtomically(folder_ / thumbnail, files[i].bytes);
    }
    std::string address = rootURL_ + kServedPath + "/";
    if (temporary) address += kTemporaryFolder;
    if (records)
      data.push_back(address + thumbnail);
    else
      data.push_back({{"url", address + name}});
  }
  if (store_) store_->save(kStoreSection, {{"count", uploaded_}});
  return {{"code", 0}, {"msg", "上传成功"}, {"data", data}};
}

std::shared_ptr<DemoUploads> DemoUploads::install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                                  std::filesystem::path folder) {
  server.serveFolder(kServedPath, folder);
  std::string temporaryPath = std::string(kServedPath) + "/" + kTemporaryFolder;
  temporaryPath.pop_back();
  server.serveFolder(temporaryPath, folder);
  auto uploads = std::make_shared<DemoUploads>(std::move(store), std::move(folder), server.rootURL());
  for (const char* route : {kPictureRoute, kClubRoute, kRecordRoute}) {
    const bool records = std::string_view(route) == kRecordRoute;
    const bool temporary = std::string_view(route) == kClubRoute;
    server.answerUploads(route, [uploads, records, temporary](const net::form::Pairs& parameters,
                                                              const std::vector<net::DemoServer::Upload>& files) {
      return uploads->reply(parameters, files, records, temporary);
    });
  }
  return uploads;
}
