/*
 * Turns a guide's id and the doctor's pid into everything its download needs. The address comes
 * first, because the file name and the lookup of an earlier record are both taken from it.
 */
#include "References/GuideTaskSetUp.h"

#include <optional>

#include "References/ClinicGuideModel.h"
#include "Tool/ApiPaths.h"
#include "base/CheckedNumber.h"
#include "base/Settings.h"

namespace GuideTaskSetUp {

std::string address(const std::string& id, const std::string& pid) {
  return ApiPaths::withQuery(base::Settings::shared().apiBaseURL() + std::string(ApiPaths::kHandbook),
                             {{"c", "download"}, {"a", "download"}, {"id", id}, {"userid", pid}});
}

void prepare(ClinicGuideModel& guide, const std::string& pid) {
  guide.downloadurl = address(guide.id, pid);
  guide.userid = pid;
  // Comes before restore() below, so a guide without a usable record simply stays as reset()
  // leaves it.
  guide.reset();
  guide.pathToFile = LiteratureScreens::downloadFolder().string();
  // When no file name can be made from the address, the task name is empty.
  guide.taskName = LiteratureScreens::downloadFileName(guide.downloadurl).value_or(std::string());
  auto record = LiteratureScreens::downloadRecord(guide.downloadurl, pid, guide.title);
  if (!record || !base::member(*record, "progree").is_number()) return;
  // A progress beyond a float is no number either.
  if (const std::optional<float> progree = base::checkedNumber<float>(base::member(*record, "progree")))
    guide.restore(*progree, base::intValue(base::member(*record, "state")));
}

}  // namespace GuideTaskSetUp
