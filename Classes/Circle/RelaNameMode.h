#pragma once
// A post of either circle feed: its text, pictures, counts, comments and praisers, its link
// card and its author. Counts, flags and ids stay decimal texts. Other subsystems make one
// holding only the id to open the post's page.

#include <string>
#include <tuple>
#include <vector>

#include "Circle/CommentSecondModel.h"
#include "Circle/PraiseModel.h"
#include "Circle/shareMode.h"
#include "Circle/userInfoMode.h"
#include "base/KeyValue.h"

struct RelaNameMode {
  std::string id;
  std::vector<CommentSecondModel> commlist;
  std::string commentNum;
  std::string is_praise;
  std::string url;
  std::string type;
  std::string level;
  std::vector<PraiseModel> praiselist;
  std::string praiseNum;
  std::string createtime;
  std::string hospital;
  std::string collectionNum;
  std::string nickname;
  std::string content;
  std::string subject;
  std::string userphoto;
  std::string userid;
  std::string relation;
  std::vector<std::string> imgs;
  std::vector<std::string> minimgs;
  // Never sent: whether the row shows the whole text; every post starts folded.
  bool isShow = false;
  shareMode share;
  userInfoMode user;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(
        kv::field("id", &RelaNameMode::id), kv::field("commlist", &RelaNameMode::commlist),
        kv::field("commentNum", &RelaNameMode::commentNum), kv::field("is_praise", &RelaNameMode::is_praise),
        kv::field("url", &RelaNameMode::url), kv::field("type", &RelaNameMode::type),
        kv::field("level", &RelaNameMode::level), kv::field("praiselist", &RelaNameMode::praiselist),
        kv::field("praiseNum", &RelaNameMode::praiseNum), kv::field("createtime", &RelaNameMode::createtime),
        kv::field("hospital", &RelaNameMode::hospital), kv::field("collectionNum", &RelaNameMode::collectionNum),
        kv::field("nickname", &RelaNameMode::nickname), kv::field("content", &RelaNameMode::content),
        kv::field("subject", &RelaNameMode::subject), kv::field("userphoto", &RelaNameMode::userphoto),
        kv::field("userid", &RelaNameMode::userid), kv::field("relation", &RelaNameMode::relation),
        kv::field("imgs", &RelaNameMode::imgs), kv::field("minimgs", &RelaNameMode::minimgs),
        kv::field("share", &RelaNameMode::share), kv::field("user", &RelaNameMode::user));
  }
};
