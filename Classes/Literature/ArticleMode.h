#pragma once
// One record of the literature database as the search returns it. The detail screen reads
// back only `ArticleID` and `DBID`; a key the reply lacks leaves its field empty.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct ArticleMode {
  std::string Title;
  std::string Creator;
  std::string Source;
  std::string Year;
  std::string KeyWords;
  std::string Conference;
  std::string ArticleID;
  std::string DBID;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("Title", &ArticleMode::Title), kv::field("Creator", &ArticleMode::Creator),
                      kv::field("Source", &ArticleMode::Source), kv::field("Year", &ArticleMode::Year),
                      kv::field("KeyWords", &ArticleMode::KeyWords), kv::field("Conference", &ArticleMode::Conference),
                      kv::field("ArticleID", &ArticleMode::ArticleID), kv::field("DBID", &ArticleMode::DBID));
  }
};
