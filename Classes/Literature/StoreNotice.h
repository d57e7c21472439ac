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

  // While one stands, a write the stores cannot make now (no room, a lasting or a passing fault)
  // is the work's it was part of, which tells what the storage did to it in its own words (a
  // guide's download under way: its page and list), so it is not noted here: one fault, one
  // alert. Damage found still is.
  class ToldByTheWork {
   public:
    ToldByTheWork();
    ~ToldByTheWork();
    ToldByTheWork(const ToldByTheWork&) = delete;
    ToldByTheWork& operator=(const ToldByTheWork&) = delete;
  };
};
