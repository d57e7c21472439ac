#pragma once
// The link card of a circle post: a post is a card when share_link is not empty.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct shareMode {
  std::string share_source;
  std::string share_link;
  std::string share_img;
  std::string share_title;
  std::string share_url;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("share_source", &shareMode::share_source),
                      kv::field("share_link", &shareMode::share_link),
                      kv::field("share_img", &shareMode::share_img),
                      kv::field("share_title", &shareMode::share_title),
                      kv::field("share_url", &shareMode::share_url));
  }
};
