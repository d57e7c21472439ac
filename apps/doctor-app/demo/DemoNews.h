#pragma once
// The medical news of the embedded demo server: the article lists of the news columns and
// of the sub-columns of "医学进展", paged as the application asks (`id`, `type`, `page`,
// `pagesize`), from the file zixun/articles.json of the demo folder, read afresh for each
// request. Type 2 asks for a column ("全部" is the column "医学进展" itself), type 1 for a
// sub-column; an id the file does not hold has an empty list.

#include <filesystem>
#include <string>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}

class DemoNews {
 public:
  static constexpr const char* kListRoute = "zixun/index.interface.php?c=article&a=list";
  static constexpr const char* kArticlesFile = "zixun/articles.json";
  static constexpr int kColumnType = 2;
  static constexpr int kSubColumnType = 1;
  static constexpr int kLargestPage = 100;

  // The articles of the file, their addresses on `rootURL` ("http://127.0.0.1:PORT/").
  DemoNews(const std::filesystem::path& folder, std::string rootURL);

  // Answers the news routes of `server`.
  static void install(net::DemoServer& server);

  // The reply to "article"/"list". Runs on the server's threads.
  base::Value listReply(const net::form::Pairs& parameters) const;

 private:
  std::filesystem::path file_;
  std::string rootURL_;
};
