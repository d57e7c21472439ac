#pragma once
// The comment threads of the demo server (a news article's, a clinical guide's), in the
// shape of zixun/comments.json: newest first, each comment with its writer's `doc` and its
// replies in its `list`, each reply with its writer's `doc`, the comment it belongs to as
// `pid` and its addressee's `todoc`. A writer is named by his real name (DemoWriters), else as
// the file's people name him, else "医生<id>"; one who sent `level` 2 (anonymously) by the
// anonymous name of the thread (DemoWriters: one per doctor and article or guide), and so is
// he as the addressee of an answer to that entry. As listed, such a writer's `doc` holds his
// anonymous name, no picture and, as its `id`, the handle that stands for him in that thread
// (DemoWriters); the entry's `userid`, and the `toUserid` of an answer to him, are empty. An
// answer whose `toUserid` is a handle goes to the writer it stands for, under his anonymous
// name; his own handle, which the application cannot tell from another's, is refused as the
// application refuses an answer to oneself. Each entry keeps the moment it was taken on the
// application's clock (DemoDay), listed as its `createtime` and `normaldate` and, as its age
// now, its shown `nomaldate`. The callers keep the threads and their locks.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "demo/DemoStore.h"
#include "demo/DemoWriters.h"
#include "net/FormEncoding.h"

namespace DemoComments {

// The threads of one channel (the news articles', the guides') as a service keeps them: each
// comment, its replies with it, an entry of the store's long list named after `section` (grouped
// by the theme it is on, the latest first), and in the section `section` {"next": the id the next
// entry takes}; written before an entry is answered as taken, so what the demo took lasts across
// its restarts, and a new entry costs itself, not the threads. The threads `seeded` (newest first)
// are written in with the ids from `firstId` at the first start; a section an earlier version
// kept whole ({"threads": {theme: [entries]}, "next"}) is written in likewise. Its caller holds
// one lock over each read and change.
class Kept {
 public:
  Kept(std::shared_ptr<DemoStore> store, std::string section, std::string channel, base::Value seeded, int firstId);

  // How many comments the thread of `theme` holds.
  std::size_t count(const std::string& theme) const;
  // Page `page` (1-based, `pageSize` a page) of the comments on `theme`: empty past its end or for
  // no thread; nothing when an anonymous name dealt for it cannot be kept (the reply is then
  // DemoStore::notKept()).
  std::optional<base::Value> page(const std::string& theme, int page, int pageSize, DemoWriters& writers) const;
  // Adds what `parameters` write (`userid`, `themeid`, `content`, `pid`, `toUserid`, `level`): a
  // comment at the top when `pid` is empty or "0", else a reply at the end of the `list` of the
  // comment `pid`, with the next id, kept before it is answered. Answers `code` 0 ("评论成功",
  // "回复成功"); 2 "请先登录" for a visitor or no `themeid`, 3 for a blank text, 4 "评论不存在" for
  // an unknown `pid`, 6 "对不起，不能对自己评论！" for an answer to the writer's own handle,
  // DemoStore::notKept() when the store cannot take it (or there is none) or an anonymous name
  // dealt for it cannot be kept, and adds nothing then.
  base::Value add(const net::form::Pairs& parameters, DemoWriters& writers, const base::Value& people) const;
  // Within a change of the store's sections: one more praise on the comment `id`; false when no
  // thread holds it.
  bool countPraise(DemoStore::Sections& sections, const std::string& id) const;

  // The texts of every comment and reply the doctor `userid` wrote on `theme`, as the threads of
  // `section` in `store` keep them (under his own id, whatever name they are listed under); none
  // before the threads are written into the store.
  static std::vector<std::string> textsBy(const DemoStore& store, const std::string& section, const std::string& theme,
                                          const std::string& userid);

 private:
  // Whether the threads are in the store; writes them in (seeded, or as an earlier version kept
  // them) when they are not.
  bool written() const;
  // The name of the long list of the comments.
  std::string list() const { return section_; }

  std::shared_ptr<DemoStore> store_;
  std::string section_;
  std::string channel_;
  base::Value seeded_;
  int firstId_;
};

}  // namespace DemoComments
