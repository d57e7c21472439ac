/*
 * Keeps one post as plain values, nearly all of them text, and pairs each member with a string key
 * in fields(), so that generic key-value code can walk the struct without knowing its members.
 */
#pragma once
// A circle post as its page shows it: the post, its author's profile and link card, the
// doctors who praised it and its comments so far (later pages are appended).

#include <string>
#include <tuple>
#include <vector>

#include "Circle/CommentSecondModel.h"
#include "Circle/PraiseModel.h"
#include "Circle/shareMode.h"
#include "Circle/userInfoMode.h"
#include "base/KeyValue.h"

struct RelaNameDetailMode {
  std::string userid;
  std::string hospital;
  std::string nickname;
  std::string subject;
  std::string id;
  std::string content;
  std::string userphoto;
  std::string createtime;
  std::string praiseNum;
  // Counts are text here as well: the page turns them into a number to reckon and back to text to
  // store, so adding a comment takes "4" to 5 and keeps "5".
  std::string commentNum;
  std::vector<PraiseModel> praiselist;
  std::string type;
  std::string level;
  std::vector<CommentSecondModel> commlist;
  std::string nikeName;
  std::string relation;
  std::string url;
  std::vector<std::string> imgs;
  std::vector<std::string> minimgs;
  std::string is_praise;
  // Read as a number by the page: at 0, praising and commenting ask for the profile first.
  std::string is_doctor;
  userInfoMode user;
  shareMode share;

  static auto fields() {
    namespace kv = base::kv;
    using M = RelaNameDetailMode;
    // Each key is spelled as its member is. A new member needs its own entry here, or code that
    // walks the tuple passes it by.
    return std::tuple(kv::field("userid", &M::userid), kv::field("hospital", &M::hospital),
                      kv::field("nickname", &M::nickname), kv::field("subject", &M::subject), kv::field("id", &M::id),
                      kv::field("content", &M::content), kv::field("userphoto", &M::userphoto),
                      kv::field("createtime", &M::createtime), kv::field("praiseNum", &M::praiseNum),
                      kv::field("commentNum", &M::commentNum), kv::field("praiselist", &M::praiselist),
                      kv::field("type", &M::type), kv::field("level", &M::level), kv::field("commlist", &M::commlist),
                      kv::field("nikeName", &M::nikeName), kv::field("relation", &M::relation),
                      kv::field("url", &M::url), kv::field("imgs", &M::imgs), kv::field("minimgs", &M::minimgs),
                      kv::field("is_praise", &M::is_praise), kv::field("is_doctor", &M::is_doctor),
                      kv::field("user", &M::user), kv::field("share", &M::share));
  }
};
