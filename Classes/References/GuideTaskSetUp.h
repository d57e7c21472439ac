#pragma once
// Prepares a guide's download task before the guide is shown in a row or opened: its
// address for the doctor, the download folder, the file name, and the state and progress
// the doctor's download record remembers. Every screen that makes guide rows uses it.

#include <string>

struct ClinicGuideModel;

namespace GuideTaskSetUp {

// The download address of the guide `id` for the doctor `pid`, on the current API base.
std::string address(const std::string& id, const std::string& pid);

// `pid` is the signed-in doctor ("" for a visitor, whose file name ends in "&userid=.pdf").
void prepare(ClinicGuideModel& guide, const std::string& pid);

}  // namespace GuideTaskSetUp
