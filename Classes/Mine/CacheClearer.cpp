#include "Mine/CacheClearer.h"

#include <cstdio>

#include "base/Activity.h"
#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/FirstFailure.h"
#include "base/Paths.h"
#include "net/ImageLoader.h"

namespace {

constexpr double kMebibyte = 1048576;
constexpr int kNewsColumns = 8;
constexpr int kSubColumns = 5;

}  // namespace

std::vector<std::string> CacheClearer::documentCaches() {
  std::vector<std::string> names;
  for (int column = 1; column <= kNewsColumns; ++column) names.push_back("consult_" + std::to_string(column) + ".arch");
  for (int column = 1; column <= kSubColumns; ++column) names.push_back("consult_2_" + std::to_string(column) + ".arch");
  for (const char* name : {"westPill.arch", "chinaPill.arch", "test.arch", "physics.arch", "chemistry.arch",
                           "courseni.plist", "course.plist"})
    names.emplace_back(name);
  return names;
}

std::string CacheClearer::sizeText(std::uint64_t bytes) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.1fM)", static_cast<double>(bytes) / kMebibyte);
  return text;
}

std::uint64_t CacheClearer::pictureCacheSize() { return net::ImageLoader::shared()->diskSize(); }

void CacheClearer::measurePictureCache(std::function<void(std::uint64_t bytes)> done) {
  static base::SerialQueue queue("settings.cache-size");
  // The console and the tests wait for the size as for a reply.
  auto activity = base::activity::begin();
  queue.async([folder = net::ImageLoader::shared()->diskFolder(), done = std::move(done), activity]() mutable {
    const std::uint64_t bytes = base::files::folderSize(folder);
    base::dispatch::async(base::dispatch::mainQueue(),
                          [bytes, done = std::move(done), activity = std::move(activity)]() mutable {
                            auto finished = std::move(activity);
                            if (done) done(bytes);
                          });
  });
}

bool CacheClearer::clear() {
  base::FirstFailure emptied;
  emptied.note(net::ImageLoader::shared()->clearDisk());
  const auto documents = base::paths::documents();
  for (const std::string& name : documentCaches()) base::files::remove(documents / name);
  return emptied.answer();
}
