#pragma once
// One course entry of a treatment record.

#include <string>
#include <vector>

struct MedicalRecordDetailListInfo {
  std::string detailId;  // the server's `id`
  std::string content;   // "" when the entry has no text
  std::string addtime;   // shown as the server sends it
  std::vector<std::string> imgs;  // thumbnail addresses; may be none
};
