#pragma once
// What the download records and the search history found at an open or a write that the doctor
// is told: gathered so that one alert tells all that one launch found, one line a trouble, and a
// trouble of a store that still stands is not told again until that store works again.

#include <string>
#include <string_view>

#include "db/StartAnew.h"

class StoreNotice {
 public:
  enum class Kind { Downloads, SearchHistory };

  // What an open (or a write: Full or NotNow) of the store at `path` found; Opened says the
  // store works again.
  static void note(Kind kind, std::string_view path, db::Opening found);
  // Once the run loop turns (the launch's first screen standing): one alert "提示" with the
  // lines noted and not yet told, when there are any.
  static void tellSoon();
  // The lines noted and not yet told, one a line, each once; from then on they count as told.
  static std::string take();
};
