#pragma once
// A banner of the services tab, or a link shared elsewhere (a chat's share bubble, a circle
// post) that opens the banner page: what the page shows and shares, and what a tap on the
// banner opens.

#include <cstdint>
#include <string>

#include "base/Value.h"

struct TopImageModel {
  // What a tap opens, by `type`; any other value opens a circle post.
  static constexpr std::int32_t kWebPage = 0;
  static constexpr std::int32_t kArticle = 1;

  std::string imgUrl;
  // The page the banner leads to; a banner's carries the moment its list was loaded.
  std::string htmlUrl;
  std::string title;
  // The banner's line, and the title of a news article opened from it.
  std::string des;
  // The banner, news article or circle post; sent with a share.
  std::string bannerId;
  std::int32_t type = kWebPage;
  std::string articleImageUrl;

  // One row of the banner list, loaded `loadedAt` seconds after 1970: its `url` gets
  // "&time=" and that moment with six decimals. Missing texts read empty, `type` reads a
  // number or a text starting with one.
  static TopImageModel fromBannerRow(const base::Value& row, double loadedAt);
};
