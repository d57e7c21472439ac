#pragma once
// What the parts of the explorer's forms share (ExplorerForms.cpp, ExplorerFills.cpp,
// ExplorerSends.cpp): the words that send a form or put it away, and the report's words for what
// became of a fill.

#include <string>
#include <vector>

namespace explorer_forms {

// What sends what was typed, where the keyboard's return key does not.
inline const std::vector<std::string> kSubmitTexts = {"发送", "发布", "发表", "提交", "保存", "搜索", "回复", "评论",
                                               "添加", "确定", "确认", "完成", "登录", "下一步", "绑定"};
// What puts a form away rather than sends it, beside its input (a search bar's cancel).
inline const std::vector<std::string> kLeaveTexts = {"取消", "关闭", "返回"};

// What becomes of a fill, in the words of the report: it went out, or it was none of the form's
// own (blanks where no input takes words).
inline constexpr const char* kNotItsOwn = "none of its own";
inline constexpr const char* kInWords = " in words: ";

}  // namespace explorer_forms
