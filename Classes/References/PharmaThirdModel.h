#pragma once
// A drug of the drug reference: its title, the address of its page, what the server adds,
// and the row flags of the collection list's edit mode.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct PharmaThirdModel {
  std::string id = {};
  std::string title = {};
  std::string url = {};
  std::string source = {};
  std::string filesize = {};
  std::string downloadurl = {};
  std::string createtime = {};
  std::string msg_iscollection = {};
  bool iscollection = false;

  // The selection mark is shown; the row is marked for removal.
  bool isShow = false;
  bool needCancel = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &PharmaThirdModel::id), kv::field("title", &PharmaThirdModel::title),
                      kv::field("url", &PharmaThirdModel::url), kv::field("source", &PharmaThirdModel::source),
                      kv::field("filesize", &PharmaThirdModel::filesize),
                      kv::field("downloadurl", &PharmaThirdModel::downloadurl),
                      kv::field("createtime", &PharmaThirdModel::createtime),
                      kv::field("msg_iscollection", &PharmaThirdModel::msg_iscollection),
                      kv::field("iscollection", &PharmaThirdModel::iscollection));
  }
};
