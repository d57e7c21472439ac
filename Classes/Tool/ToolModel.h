#pragma once
// One tile of a tool grid (the question area's discovery page, the jobs centre): its title
// and the name of its picture.

#include <string>

struct ToolModel {
  std::string toolName;
  std::string toolImage;
};
