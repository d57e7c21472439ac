#pragma once
// The search fields of the literature search, in the field box's order: each field's title,
// the key its text is sent under and stored by in the user defaults, and the analytics event
// the search screen sends when it is chosen (none for the last five).

#include <array>
#include <string>
#include <vector>

namespace ArticleFields {

struct Field {
  const char* title;
  const char* key;
  const char* event;  // nullptr for none
};

inline constexpr std::array<Field, 9> kFields{{
    {"全部字段", "search", "quanbuziduan"},
    {"标题", "Title", "biaoti"},
    {"关键词", "KeyWords", "guanjianci"},
    {"作者", "Creator", "zuozhe"},
    {"刊名", "Source", nullptr},
    {"第一作者", "CreatorFirst", nullptr},
    {"作者机构", "Organization", nullptr},
    {"中图分类号", "CLCNumber", nullptr},
    {"CN", "cn", nullptr},
}};

inline constexpr const char* kAnyField = "search";
inline constexpr int kFieldBoxTag = 1200;
inline constexpr double kBoxHeight = 38;
inline constexpr double kFieldBoxWidth = 100;
inline constexpr const char* kArrow = "down_dark0.png";

inline std::vector<std::string> titles() {
  std::vector<std::string> result;
  for (const auto& field : kFields) result.emplace_back(field.title);
  return result;
}

}  // namespace ArticleFields
