#pragma once
// The comments of an article (or of a clinical guide) as the server sends them: a top-level
// comment, a reply in its `list`, and a person named in either. The people and the replies
// stay as the server's own values inside the records and are read anew at each use, so a
// reader always sees what was sent.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Tool/ApiPage.h"
#include "base/KeyValue.h"
#include "base/Value.h"

// A person inside a comment or reply: its `doc` (the writer) or `todoc` (the addressee).
struct SubCommentModel {
  std::string name = {};
  std::string photo = {};
  // The doctor's id: the addressee of a reply to this person.
  std::string id = {};

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("name", &SubCommentModel::name), kv::field("photo", &SubCommentModel::photo),
                      kv::field("id", &SubCommentModel::id));
  }
  // The person of a `doc` or `todoc`; empty for anything that is no object.
  static SubCommentModel from(const base::Value& person);
};

// The text of `key` in `record` (a comment, a reply or a person) as from() reads it: a text
// where it stands, without a copy; a number or a boolean written out into `scratch`; nothing
// for anything else, or for a record that is no object.
std::string_view commentText(const base::Value& record, std::string_view key, std::string& scratch);

// A reply under a top-level comment.
struct SubListModel {
  std::string id = {};
  std::string createtime = {};
  std::string praiseNum = {};
  std::string channel = {};
  std::string userid = {};
  std::string userip = {};
  std::string nomaldate = {};
  std::string themeid = {};
  std::string level = {};
  base::Value doc = {};
  std::string toUserid = {};
  // The id of the top-level comment the reply belongs to.
  std::string pid = {};
  std::string content = {};
  base::Value todoc = {};

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &SubListModel::id), kv::field("createtime", &SubListModel::createtime),
                      kv::field("praiseNum", &SubListModel::praiseNum), kv::field("channel", &SubListModel::channel),
                      kv::field("userid", &SubListModel::userid), kv::field("userip", &SubListModel::userip),
                      kv::field("nomaldate", &SubListModel::nomaldate), kv::field("themeid", &SubListModel::themeid),
                      kv::field("level", &SubListModel::level), kv::field("doc", &SubListModel::doc),
                      kv::field("toUserid", &SubListModel::toUserid), kv::field("pid", &SubListModel::pid),
                      kv::field("content", &SubListModel::content), kv::field("todoc", &SubListModel::todoc));
  }
  static SubListModel from(const base::Value& entry);

  // "<replier> 对 <addressee> 回复", or the replier alone when the addressee has no name.
  std::string nameLine() const {
    std::string line;
    nameLineInto(doc, todoc, line);
    return line;
  }
  // The name line of the people `doc` and `todoc`, written over `line` (a buffer a caller
  // reuses from reply to reply).
  static void nameLineInto(const base::Value& doc, const base::Value& todoc, std::string& line);
};

// One top-level comment.
struct CommentModel {
  std::string userid = {};
  std::string createtime = {};
  std::string themeid = {};
  base::Value doc = {};
  std::string nomaldate = {};
  std::string content = {};
  // The replies, each an object as sent (anything else in it is skipped by its readers).
  base::Value list = {};
  int commentNum = 0;
  int praiseNum = 0;
  int pid = 0;
  int id = 0;
  std::string toUserid = {};
  std::string channel = {};
  std::string level = {};
  std::string userip = {};
  std::string normaldate = {};
  // Whether the reply's `id` was a whole 32-bit number; a comment without one can be
  // neither praised nor answered.
  bool hasId = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("userid", &CommentModel::userid), kv::field("createtime", &CommentModel::createtime),
                      kv::field("themeid", &CommentModel::themeid), kv::field("doc", &CommentModel::doc),
                      kv::field("nomaldate", &CommentModel::nomaldate), kv::field("content", &CommentModel::content),
                      kv::field("list", &CommentModel::list), kv::field("commentNum", &CommentModel::commentNum),
                      kv::field("praiseNum", &CommentModel::praiseNum), kv::field("pid", &CommentModel::pid),
                      kv::field("id", &CommentModel::id), kv::field("toUserid", &CommentModel::toUserid),
                      kv::field("channel", &CommentModel::channel), kv::field("level", &CommentModel::level),
                      kv::field("userip", &CommentModel::userip), kv::field("normaldate", &CommentModel::normaldate));
  }
  static CommentModel from(const base::Value& comment);

  // The replies that are objects, in the order sent.
  std::vector<base::Value> replies() const;
  SubCommentModel author() const { return SubCommentModel::from(doc); }
};

// One more praise on every row of the comment `praised` (by its id), wherever its row went
// since the praise was sent.
void countPraise(std::vector<CommentModel>& rows, const CommentModel& praised);

// The id a comment or reply names as a whole 32-bit number (a number, or a text of digits
// with an optional sign); nothing for anything else.
std::optional<int> commentIdOf(const base::Value& value);

// Whom a new text answers and under which comment: "0" and "0" for the article itself.
struct CommentTarget {
  std::string toUserid = "0";
  std::string pid = "0";

  // The article; a comment (its writer, its id); a reply (its writer, the comment it is in).
  static CommentTarget article() { return {}; }
  // Nothing when the comment's id cannot be sent.
  static std::optional<CommentTarget> toComment(const CommentModel& comment);
  // Nothing when the reply names no comment it belongs to.
  static std::optional<CommentTarget> toReply(const SubListModel& reply);
};

// What comments are written on: a news article, or a clinical guide, whose comments the
// handbook's server keeps with the same commands.
enum class CommentBoard { Articles, Guides };

// A page of comments, and the count of comments on what they are written on when the reply
// gives it (a guide's does).
struct CommentPage : ApiPage<CommentModel> {
  std::optional<int> commentNum;
};
