#pragma once
// A power cut, as the disk leaves the home after one: of each file only the bytes it held when it
// was last synced, of each folder only the names it held when it was last synced (a file made,
// renamed or removed lasts once its folder is synced). A PowerCut takes the home as it stands for
// what is on the disk, then follows every durable step the process takes there (DurableSteps.h),
// folders made and synced among them, SQLite's own folder syncs too (db/StorageLayer.h); it keeps
// what each sync made last, so that the home a cut right after any step leaves can be written out
// and the application, or the piece under test, started on it. What lies outside the home (the
// demo's server and chat service) keeps its power.
//
//   base::durable::PowerCut power;            // the home as it is now is on the disk
//   ... the walk ...
//   for (int step : power.changes()) {        // each home a cut can leave
//     power.writeHomeAfter(step, elsewhere);   // as the next start finds it
//     ... start on `elsewhere` and look ...
//   }
//
// A process that is to end as a cut ends it (a faults pass's run) asks for cutAt() instead.
// While one stands it is the durable steps' recorder (durable::record): nothing else records them.
// Its own reads and writes take no step.

#include <filesystem>
#include <memory>
#include <vector>

#include "base/DurableSteps.h"

namespace base::durable {

class PowerCut {
 public:
  PowerCut();
  ~PowerCut();
  PowerCut(const PowerCut&) = delete;
  PowerCut& operator=(const PowerCut&) = delete;

  // The steps taken since it began, in their order (numbered as the process's steps are, from 1
  // after durable::disarm(); their place is gone).
  std::vector<Step> steps() const;
  // 0 (a cut before the first step), then each step after which a cut leaves another home than a
  // cut just before it: the syncs that made something new last. Every home a cut can leave is
  // the one a cut right after one of these leaves.
  std::vector<int> changes() const;
  // Writes the home as a cut right after step `number` leaves it (0: before the first) to
  // `destination`, made afresh (what stood there goes), its folders and files private. False when
  // it could not be written, errno saying why.
  bool writeHomeAfter(int number, const std::filesystem::path& destination) const;
  // When the step `at` names comes (its kind, its file and its occurrence, as a trigger names
  // them and as the process counts them; its error is not read), the power goes before it is
  // taken: the home as the cut leaves it is written to `destination` (outside the home, made
  // afresh) and the process ends (SIGKILL). The one who started the process puts it in the home's
  // place before the next start. Made at the process's start, before its first step, so that the
  // home it takes is the one the disk holds.
  void cutAt(const Trigger& at, const std::filesystem::path& destination);

 private:
  struct Model;
  std::shared_ptr<Model> model_;
};

}  // namespace base::durable
