#pragma once
// One picture of a question or of a follow-up, shown on the asker's side.

#include <cstdint>
#include <string>

struct QuestionInfoImageModel {
  std::string imageUrl;
  // The time of the question or follow-up it belongs to.
  std::int64_t createtime = 0;
  // Always the asker's avatar, whoever sent the picture.
  std::string avatarImageUrl;
};
