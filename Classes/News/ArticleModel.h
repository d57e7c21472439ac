#pragma once
// A news article: the row of a news list, and what the article page works from.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct ArticleModel {
  std::string id;
  // The article's picture, also sent with a share.
  std::string image;
  // The article's page.
  std::string url;
  std::string title;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &ArticleModel::id), kv::field("image", &ArticleModel::image),
                      kv::field("url", &ArticleModel::url), kv::field("title", &ArticleModel::title));
  }
};
