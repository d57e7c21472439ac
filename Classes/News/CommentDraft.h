#pragma once
// Where an unsent comment on an article waits: one text per article and doctor in the
// user defaults, under "<article id>_<pid>_themeid.txt" (the ending names no file). A
// visitor's drafts are kept under the pid "0".

#include <string>

std::string commentDraftKey(const std::string& articleId, const std::string& pid);
