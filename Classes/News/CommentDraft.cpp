#include "News/CommentDraft.h"

std::string commentDraftKey(const std::string& articleId, const std::string& pid) {
  return articleId + "_" + (pid.empty() ? std::string("0") : pid) + "_themeid.txt";
}
