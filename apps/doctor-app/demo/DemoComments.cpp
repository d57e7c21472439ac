#include "demo/DemoComments.h"

#include <optional>
#include <utility>

#include "base/CheckedNumber.h"
#include "demo/DemoDay.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"

namespace DemoComments {

namespace {

// Kept with an entry the demo took: the moment it was taken, in seconds since 1970.
constexpr const char* kTaken = "taken";

// The entry with its dates as listed: those of the moment it was taken, the one shown as its age
// now; an entry seeded with its dates written keeps them.
void dated(base::Value& entry) {
  const base::Value& taken = base::member(entry, kTaken);
  if (!taken.is_number()) return;
  const double at = taken.get<double>();
  entry["createtime"] = DemoDay::moment(at);
  entry["normaldate"] = DemoDay::moment(at);
  entry["nomaldate"] = DemoDay::age(at);
  entry.erase(kTaken);
}

std::string text(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

base::Value answer(int code, const char* msg) { return {{"code", code}, {"msg", msg}}; }

// The `level` of an entry whose writer hides his name.
constexpr const char* kAnonymousLevel = "2";
// What the application says when a doctor answers himself; said here where only the demo
// knows who stands behind a handle.
constexpr const char* kSelfAnswer = "对不起，不能对自己评论！";

// The doctor by his real name: his account's, else the thread file's people's; "医生" and the
// id only for an id the demo does not know.
base::Value person(DemoWriters& writers, const base::Value& people, const std::string& id) {
  const base::Value& known = base::member(people, id);
  base::Value shown = known.is_object() ? known : base::Value{{"name", ""}, {"photo", ""}, {"id", id}};
  if (std::string name = writers.realNameOf(id); !name.empty()) shown["name"] = std::move(name);
  if (base::stringMember(shown, "name").empty()) shown["name"] = "医生" + id;
  return shown;
}

// The doctor as an entry he hid his name in shows him: his thread's anonymous name, and the
// handle that stands for him there in place of his id; nothing when his number cannot be kept.
std::optional<base::Value> anonymousPerson(DemoWriters& writers, const std::string& id, const std::string& thread) {
  const std::optional<DemoWriters::Anonymous> shown = writers.anonymousOf(id, thread);
  if (!shown) return std::nullopt;
  return base::Value{{"name", shown->name}, {"photo", ""}, {"id", shown->handle}};
}

// The writer as the entry keeps him: under his thread's anonymous name when he hides his own.
std::optional<base::Value> writer(DemoWriters& writers, const base::Value& people, const std::string& id,
                                  const std::string& level, const std::string& thread) {
  if (level == kAnonymousLevel) return anonymousPerson(writers, id, thread);
  return person(writers, people, id);
}

// The entry under `comment` (the comment itself, else the latest of its replies) that `to`
// wrote, anonymously or under his name as `anonymous` tells, so an answer to him names him as
// that entry does and never ties his two names together; null when he wrote none so.
const base::Value* answeredEntry(const base::Value& comment, const std::string& to, bool anonymous) {
  const auto wrote = [&](const base::Value& entry) {
    return base::stringMember(entry, "userid") == to && base::member(entry, "doc").is_object() &&
           (base::stringMember(entry, "level") == kAnonymousLevel) == anonymous;
  };
  if (wrote(comment)) return &comment;
  const base::Value& replies = base::member(comment, "list");
  if (replies.is_array())
    for (auto reply = replies.rbegin(); reply != replies.rend(); ++reply)
      if (wrote(*reply)) return &*reply;
  return nullptr;
}

// Kept with a reply that answers a writer who hid his name.
constexpr const char* kAddresseeLevel = "tolevel";

// An entry as listed: a writer who hid his name is named by his thread's anonymous name and
// handle alone, and so is he as the addressee of an answer; the entry's `userid`, and the
// `toUserid` of an answer to him, are empty. Nothing when a name dealt for it cannot be kept.
std::optional<base::Value> listed(base::Value entry, DemoWriters& writers, const std::string& thread) {
  const auto hide = [&](base::Value& one) {
    if (base::stringMember(one, "level") != kAnonymousLevel) return true;
    std::optional<base::Value> doc = anonymousPerson(writers, base::stringMember(one, "userid"), thread);
    if (!doc) return false;
    one["doc"] = std::move(*doc);
    one["userid"] = "";
    return true;
  };
  if (!hide(entry)) return std::nullopt;
  dated(entry);
  if (!entry.contains("list") || !entry["list"].is_array()) return entry;
  for (base::Value& reply : entry["list"]) {
    if (!reply.is_object()) continue;
    dated(reply);
    if (base::stringMember(reply, kAddresseeLevel) == kAnonymousLevel) {
      std::optional<base::Value> todoc = anonymousPerson(writers, base::stringMember(reply, "toUserid"), thread);
      if (!todoc) return std::nullopt;
      reply["todoc"] = std::move(*todoc);
      reply["toUserid"] = "";
    }
    if (!hide(reply)) return std::nullopt;
    reply.erase(kAddresseeLevel);
  }
  return entry;
}

// The thread of anonymous names and handles of an article or guide.
std::string threadName(const std::string& channel, const std::string& theme) {
  return "comments/" + channel + "/" + theme;
}


// Whether `comment` is the one `pid` names.
bool isComment(const base::Value& comment, const std::string& pid) {
  return std::to_string(base::intValue(base::member(comment, "id"))) == pid;
}

// The section's key of the id the next entry takes.
constexpr const char* kNext = "next";

}  // namespace

Kept::Kept(std::shared_ptr<DemoStore> store, std::string section, std::string channel, base::Value seeded, int firstId)
    : store_(std::move(store)),
      section_(std::move(section)),
      channel_(std::move(channel)),
      seeded_(seeded.is_object() ? std::move(seeded) : base::Value::object()),
      firstId_(firstId) {
  written();
}

bool Kept::written() const {
  if (!store_) return false;
  const base::Value kept = store_->section(section_);
  if (base::member(kept, kNext).is_number_integer() && !base::member(kept, "threads").is_object()) return true;
  return store_->updateSections([&](DemoStore::Sections& sections) {
    base::Value& section = sections[section_];
    if (!section.is_object()) section = base::Value::object();
    const base::Value& earlier = base::member(section, "threads");
    const base::Value& threads = earlier.is_object() ? earlier : seeded_;
    // Oldest first, so that the latest stands last.
    for (const auto& [theme, thread] : threads.items()) {
      if (!thread.is_array()) continue;
      for (auto entry = thread.rbegin(); entry != thread.rend(); ++entry)
        sections.addItem(list(), theme, std::to_string(base::intValue(base::member(*entry, "id"))), *entry);
    }
    section.erase("threads");
    if (!section[kNext].is_number_integer()) section[kNext] = firstId_;
    return true;
  });
}

std::vector<std::string> Kept::textsBy(const DemoStore& store, const std::string& section, const std::string& theme,
                                      const std::string& userid) {
  std::vector<std::string> out;
  const auto by = [&](const base::Value& entry) {
    if (base::stringMember(entry, "userid") == userid) out.push_back(base::stringMember(entry, "content"));
  };
  // The list is named after the section (list()).
  for (const auto& item : store.items(section, theme, 0, DemoStore::kEvery)) {
    by(item.value);
    for (const auto& reply : base::member(item.value, "list")) by(reply);
  }
  return out;
}

std::size_t Kept::count(const std::string& theme) const {
  if (written()) return store_->itemCount(list(), theme);
  const base::Value& thread = base::member(seeded_, theme);
  return thread.is_array() ? thread.size() : 0;
}

std::optional<base::Value> Kept::page(const std::string& theme, int page, int pageSize, DemoWriters& writers) const {
  base::Value list = base::Value::array();
  if (page < 1 || pageSize < 1) return list;
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  std::vector<base::Value> entries;
  if (written()) {
    for (auto& item : store_->items(this->list(), theme, first, static_cast<std::size_t>(pageSize)))
      entries.push_back(std::move(item.value));
  } else if (const base::Value& thread = base::member(seeded_, theme); thread.is_array()) {
    for (std::size_t i = first; i < thread.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
      entries.push_back(thread[i]);
  }
  for (auto& entry : entries) {
    std::optional<base::Value> shown = listed(std::move(entry), writers, threadName(channel_, theme));
    if (!shown) return std::nullopt;
    list.push_back(std::move(*shown));
  }
  return list;
}

base::Value Kept::add(const net::form::Pairs& parameters, DemoWriters& writers, const base::Value& people) const {
  const std::string doctor = text(parameters, "userid");
  const std::string theme = text(parameters, "themeid");
  const std::string content = text(parameters, "content");
  if (doctor.empty() || doctor == "0" || theme.empty()) return answer(2, "请先登录");
  if (DemoText::isBlank(content)) return answer(3, "评论内容不能为空");
  if (!written()) return DemoStore::notKept();
  const std::string pid = text(parameters, "pid");
  const std::string level = text(parameters, "level");
  const std::string named = threadName(channel_, theme);
  // An answer to a writer who hid his name names him by his handle.
  const std::optional<std::string> hidden = writers.writerOf(text(parameters, "toUserid"), named);
  const std::string to = hidden.value_or(text(parameters, "toUserid"));
  if (hidden && *hidden == doctor) return answer(6, kSelfAnswer);
  const bool comment = pid.empty() || pid == "0";
  // The comment answered, and whether it is on this theme.
  std::optional<DemoStore::Item> answered;
  if (!comment) {
    store_->updateSections([&](DemoStore::Sections& sections) {
      answered = sections.item(list(), pid);
      return false;
    });
    if (!answered || answered->group != theme || !isComment(answered->value, pid)) return answer(4, "评论不存在");
  }
  const std::optional<base::Value> doc = writer(writers, people, doctor, level, named);
  if (!doc) return DemoStore::notKept();
  std::optional<base::Value> todoc;
  if (!comment && !to.empty() && to != "0") {
    const base::Value* entry = answeredEntry(answered->value, to, hidden.has_value());
    todoc = entry ? base::member(*entry, "doc") : writer(writers, people, to, hidden ? kAnonymousLevel : "", named);
    if (!todoc) return DemoStore::notKept();
  }
  const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
    base::Value& section = sections[section_];
    const int id = base::checkedNumber<int>(base::member(section, kNext)).value_or(firstId_);
    section[kNext] = id + 1;
    if (comment) {
      sections.addItem(list(), theme, std::to_string(id),
                       {{"userid", doctor},        {kTaken, DemoDay::now()},
                        {"themeid", theme},        {"doc", *doc},
                        {"content", content},      {"list", base::Value::array()},
                        {"commentNum", 0},         {"praiseNum", 0},
                        {"pid", 0},                {"id", id},
                        {"toUserid", "0"},         {"channel", channel_},
                        {"level", level},          {"userip", "127.0.0.1"}});
      return true;
    }
    std::optional<DemoStore::Item> now = sections.item(list(), pid);
    if (!now) return false;
    base::Value reply = {{"id", std::to_string(id)}, {kTaken, DemoDay::now()}, {"praiseNum", "0"},
                         {"channel", channel_},       {"userid", doctor},         {"userip", "127.0.0.1"},
                         {"themeid", theme},          {"level", level},           {"doc", *doc},
                         {"toUserid", to},            {"pid", pid},               {"content", content}};
    if (todoc) {
      reply["todoc"] = std::move(*todoc);
      if (hidden) reply[kAddresseeLevel] = kAnonymousLevel;
    }
    base::Value& replies = now->value["list"];
    if (!replies.is_array()) replies = base::Value::array();
    replies.push_back(std::move(reply));
    now->value["commentNum"] = replies.size();
    sections.setItem(list(), *now);
    return true;
  });
  if (!kept) return DemoStore::notKept();
  return answer(0, comment ? "评论成功" : "回复成功");
}

bool Kept::countPraise(DemoStore::Sections& sections, const std::string& id) const {
  std::optional<DemoStore::Item> found = sections.item(list(), id);
  if (!found || !isComment(found->value, id)) return false;
  found->value["praiseNum"] = base::intValue(base::member(found->value, "praiseNum")) + 1;
  sections.setItem(list(), *found);
  return true;
}

}  // namespace DemoComments
