#pragma once
// A banner or a shared link as the page that shows it needs it.

#include <string>

struct TopImageModel {
  std::string title;
  std::string bannerId;
  std::string htmlUrl;
  std::string articleImageUrl;
};
