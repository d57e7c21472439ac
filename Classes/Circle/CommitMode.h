#pragma once
// A comment with its author and addressee as flat fields; the server may send it, no screen
// shows it.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct CommitMode {
  base::Value touserIndex;
  base::Value userIndex;
  base::Value touser;
  base::Value user;
  std::string hospital;
  std::string userid;
  std::string nickname;
  std::string subject;
  std::string photo;
  std::string id;
  std::string content;
  std::string tohospital;
  std::string touserid;
  std::string tonickname;
  std::string tosubject;
  std::string tophoto;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("touserIndex", &CommitMode::touserIndex),
                      kv::field("userIndex", &CommitMode::userIndex),
                      kv::field("touser", &CommitMode::touser),
                      kv::field("user", &CommitMode::user),
                      kv::field("hospital", &CommitMode::hospital),
                      kv::field("userid", &CommitMode::userid),
                      kv::field("nickname", &CommitMode::nickname),
                      kv::field("subject", &CommitMode::subject),
                      kv::field("photo", &CommitMode::photo),
                      kv::field("id", &CommitMode::id),
                      kv::field("content", &CommitMode::content),
                      kv::field("tohospital", &CommitMode::tohospital),
                      kv::field("touserid", &CommitMode::touserid),
                      kv::field("tonickname", &CommitMode::tonickname),
                      kv::field("tosubject", &CommitMode::tosubject),
                      kv::field("tophoto", &CommitMode::tophoto));
  }
};
