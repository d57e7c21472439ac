#pragma once
// A news article: the row of a news list, and what the article page works from. The news
// lists keep their rows as the server sent them and make a record only for the row shown
// or touched.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct ArticleModel {
  // The article's time as the server words it; shown unchanged.
  std::string createtime = {};
  int praiseNum = 0;
  std::string id = {};
  std::string title = {};
  // The article's page.
  std::string url = {};
  // The article's picture, also sent with a share.
  std::string image = {};
  int praise = 0;
  int colle = 0;
  std::string author = {};
  std::string source = {};
  std::string total = {};
  // The collections list's removal mode: every row shows a mark, and this row's is set.
  bool isShow = false;
  bool needCancel = false;

  // The reply keys only: the two marks belong to the collections list.
  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("createtime", &ArticleModel::createtime),
                      kv::field("praiseNum", &ArticleModel::praiseNum), kv::field("id", &ArticleModel::id),
                      kv::field("title", &ArticleModel::title), kv::field("url", &ArticleModel::url),
                      kv::field("image", &ArticleModel::image), kv::field("praise", &ArticleModel::praise),
                      kv::field("colle", &ArticleModel::colle), kv::field("author", &ArticleModel::author),
                      kv::field("source", &ArticleModel::source), kv::field("total", &ArticleModel::total));
  }
};
