/*
 * Turns what an open or a write of a store found into a line for the doctor and holds it until it
 * is shown. note() adds the line to a shared waiting list and remembers it under the store's path;
 * take() empties the waiting list but leaves that memory, which is why a standing trouble is not
 * repeated. tellSoon() takes the lines in a later turn of the main run loop.
 */
#include "Literature/StoreNotice.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "Literature/LiteratureTexts.h"
#include "Tool/ScreenMessage.h"
#include "base/RunLoop.h"

namespace {

namespace storeTexts = LiteratureTexts::Stores;

const char* lineOf(StoreNotice::Kind kind, db::Opening found) {
  const bool downloads = kind == StoreNotice::Kind::Downloads;
  switch (found) {
    case db::Opening::StartedAnew:
      return downloads ? storeTexts::kStartedAnew : storeTexts::kHistoryStartedAnew;
    case db::Opening::DamagedKept:
      return downloads ? storeTexts::kDamagedKept : storeTexts::kHistoryDamagedKept;
    case db::Opening::Full:
      return downloads ? storeTexts::kFull : storeTexts::kHistoryFull;
    case db::Opening::Lasting:
      return downloads ? storeTexts::kLasting : storeTexts::kHistoryLasting;
    case db::Opening::NotNow:
      return downloads ? storeTexts::kNotNow : storeTexts::kHistoryNotNow;
    case db::Opening::Opened:
      break;
  }
  return "";
}

struct Notices {
  std::vector<std::string> untold;
  // By store path: what was told of it while it does not work.
  std::map<std::string, std::set<std::string>, std::less<>> told;
};

Notices& notices() {
  static Notices shared;
  return shared;
}

// How many ToldByTheWork stand (main thread only).
int toldByTheWork = 0;

}  // namespace

void StoreNotice::note(Kind kind, std::string_view path, db::Opening found) {
  auto& all = notices();
  auto told = all.told.find(path);
  if (told == all.told.end()) told = all.told.emplace(std::string(path), std::set<std::string>{}).first;
  // A store started anew works again, and its damage is news each time.
  if (found == db::Opening::Opened || found == db::Opening::StartedAnew) told->second.clear();
  if (found == db::Opening::Opened) return;
  // Leaving before the line is remembered keeps it news: the same fault met once no ToldByTheWork
  // stands is still queued.
  if (toldByTheWork > 0 && (found == db::Opening::Full || found == db::Opening::Lasting || found == db::Opening::NotNow))
    return;
  const std::string line = lineOf(kind, found);
  if (!told->second.insert(line).second) return;
  // Two paths of one kind can give the same line; each path remembers it, but it waits only once.
  if (std::find(all.untold.begin(), all.untold.end(), line) == all.untold.end()) all.untold.push_back(line);
}

std::string StoreNotice::take() {
  std::string text;
  for (const auto& line : notices().untold) text += (text.empty() ? "" : "\n") + line;
  notices().untold.clear();
  return text;
}

void StoreNotice::tellSoon() {
  // The lines are gathered when the task runs, not when it is posted, so notes made in between
  // share the message, and a second task finding none shows nothing.
  base::RunLoop::main().post([] {
    if (const auto text = take(); !text.empty()) ScreenMessage::showMessage(text);
  });
}

// A count rather than a flag, so that nested or overlapping instances keep the silence until the
// last one is destroyed.
StoreNotice::ToldByTheWork::ToldByTheWork() { ++toldByTheWork; }

StoreNotice::ToldByTheWork::~ToldByTheWork() { --toldByTheWork; }
