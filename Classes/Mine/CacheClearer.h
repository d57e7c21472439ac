#pragma once
// What the settings' cache clearing empties: the picture cache's disk store, and the first
// pages other subsystems keep for offline use in the documents folder, by their names.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CacheClearer {
 public:
  // The documents caches by name: the news columns, the drug and examination lists and the
  // circle feeds.
  static std::vector<std::string> documentCaches();
  // "(%.1fM)" of a size in bytes, in mebibytes.
  static std::string sizeText(std::uint64_t bytes);
  // The picture cache's size on disk.
  static std::uint64_t pictureCacheSize();
  // The same, read away from the main thread (a cache of thousands of pictures takes a
  // while); `done` gets it on the main queue.
  static void measurePictureCache(std::function<void(std::uint64_t bytes)> done);
  // Empties the picture cache's disk store and deletes the documents caches. True when the
  // picture store holds nothing afterwards (a store that never held a picture counts as
  // emptied); the documents caches are deleted either way, their outcome not told.
  static bool clear();
};
