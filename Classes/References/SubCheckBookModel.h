#pragma once
// An item of the examination handbook: its title, the address of its page, what the server
// adds, and the row flags of the collection list's edit mode.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct SubCheckBookModel {
  std::string author = {};
  std::string createtime = {};
  std::string filesize = {};
  std::string id = {};
  bool iscollection = false;
  std::string msg_iscollection = {};
  std::string source = {};
  std::string title = {};
  std::string url = {};

  // The selection mark is shown; the row is marked for removal.
  bool isShow = false;
  bool needCancel = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("author", &SubCheckBookModel::author),
                      kv::field("createtime", &SubCheckBookModel::createtime),
                      kv::field("filesize", &SubCheckBookModel::filesize), kv::field("id", &SubCheckBookModel::id),
                      kv::field("iscollection", &SubCheckBookModel::iscollection),
                      kv::field("msg_iscollection", &SubCheckBookModel::msg_iscollection),
                      kv::field("source", &SubCheckBookModel::source), kv::field("title", &SubCheckBookModel::title),
                      kv::field("url", &SubCheckBookModel::url));
  }
};
