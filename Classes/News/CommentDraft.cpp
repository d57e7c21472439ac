#include "News/CommentDraft.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "News/NewsTexts.h"
#include "Tool/ScreenMessage.h"
#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/ReadLimits.h"
#include "base/UserDefaults.h"
#include "net/Digest.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "Drafts";
// A digest's first 32 hex digits name the file: no outside text becomes part of a name.
constexpr std::size_t kNameDigits = 32;
// How every draft's key ends, and so how an earlier version's setting of a draft is told.
constexpr std::string_view kKeyEnding = "_themeid.txt";
// Set once the drafts an earlier version kept in the settings are in their files.
constexpr const char* kMovedKey = "commentDraftsInFiles";

std::string fileNameOf(const std::string& key) {
  return std::string(kFolder) + "/" + net::sha256Hex(key).substr(0, kNameDigits) + ".plist";
}

fs::path fileOf(const std::string& key) { return base::paths::documents() / fileNameOf(key); }

// The draft the file of `key` holds; nothing when none stands. One that stands but does not read
// as a draft of `key` is set aside, never written over.
std::optional<std::string> readFile(const std::string& key) {
  const fs::path file = fileOf(key);
  if (!base::files::standsAsFile(file)) return std::nullopt;
  const auto bytes = base::files::read(file, base::files::SizeCap::Record);
  const auto root = bytes ? base::propertyListFromBytes(*bytes) : std::nullopt;
  if (root && root->is_object()) {
    const base::Value& kept = base::member(*root, "key");
    const base::Value& text = base::member(*root, "text");
    if (kept.is_string() && kept.get<std::string>() == key && text.is_string()) return text.get<std::string>();
  }
  base::logWarning() << "comment draft: " << fileNameOf(key) << " does not read";
  base::files::setAsideUnreadable(file);
  return std::nullopt;
}

// Makes the file of `key` hold `text`, written whole and synced, or hold nothing, its removal
// made to last; whether it does, errno saying why not.
bool writeFile(const std::string& key, const std::optional<std::string>& text) {
  const fs::path file = fileOf(key);
  if (!text) {
    base::files::LastingChanges removal;
    return base::files::remove(file) && removal.sync();
  }
  const std::optional<std::string> bytes = base::binaryPropertyList(base::Value{{"key", key}, {"text", *text}});
  if (!bytes) errno = EIO;
  return bytes && base::files::writeAtomically(file, *bytes);
}

// Changes of drafts the storage would not take, by file: they hold for the run, read before the
// files, and go with the next change of a draft that is written, as a setting that could not be
// saved does. Nothing: the draft was removed.
struct Held {
  std::string key;
  std::optional<std::string> text;
};
std::map<fs::path, Held>& held() {
  static std::map<fs::path, Held> changes;
  return changes;
}

// A change not kept is told once, until a change is kept again.
bool toldNotKept = false;

void change(const std::string& key, std::optional<std::string> text) {
  auto& waiting = held();
  const fs::path file = fileOf(key);
  waiting.erase(file);
  if (!writeFile(key, text)) {
    const int error = errno;
    base::logError() << "comment draft: " << fileNameOf(key) << " not written: " << std::strerror(error)
                     << "; held until a draft is";
    waiting[file] = {key, std::move(text)};
    if (std::exchange(toldNotKept, true)) return;
    namespace texts = NewsTexts::Comments;
    ScreenMessage::showMessage(base::storage::wordsFor(base::storage::writeFaultOf(error), texts::kDraftNotKeptFull,
                                                       texts::kDraftNotKeptLasting, texts::kDraftNotKeptNotNow));
    return;
  }
  toldNotKept = false;
  // Those of this home held before go with it.
  for (auto it = waiting.begin(); it != waiting.end();) {
    if (it->first == fileOf(it->second.key) && writeFile(it->second.key, it->second.text))
      it = waiting.erase(it);
    else
      ++it;
  }
}

// Whether the drafts are all in their files. An earlier version kept each in the settings under
// its key: they move once, every one written to its file before any leaves the settings, so that
// a process ended on the way loses none (a file that stands already holds the draft, or one
// written since), and the setting kMovedKey then says so: no later use looks for them. A move the
// storage would not take is tried again at the next start; until then the drafts not moved are
// read where they stand.
bool moved() {
  auto& defaults = base::UserDefaults::standard();
  if (defaults.boolForKey(kMovedKey)) return true;
  static std::set<fs::path> failed;
  if (failed.contains(defaults.file())) return false;
  std::vector<std::string> keys;
  const base::Value settings = defaults.dictionaryRepresentation();
  for (const auto& [key, value] : settings.items()) {
    if (!std::string_view(key).ends_with(kKeyEnding)) continue;
    // A value that is no text was never read as a draft.
    if (value.is_string() && !readFile(key) && !writeFile(key, value.get<std::string>())) {
      base::logError() << "comment drafts: not moved out of the settings: " << std::strerror(errno)
                       << "; tried again at the next start";
      failed.insert(defaults.file());
      return false;
    }
    keys.push_back(key);
  }
  defaults.removeObjectsForKeys(keys);
  defaults.setBool(true, kMovedKey);
  // Drafts moved leave the settings file now, so that none the doctor removes comes back; with
  // none, the mark goes with the next write of the settings. A write the storage refuses is told
  // as every settings write is (the application's notice of unsaved settings), and they leave
  // with the next that it takes.
  if (!keys.empty() && !defaults.synchronize())
    base::logError() << "comment drafts: moved to their files, still in the settings: " << std::strerror(errno);
  return true;
}

// The draft kept under `key`, as commentDraft reads it.
std::optional<std::string> stored(const std::string& key) {
  const bool inFiles = moved();
  if (const auto it = held().find(fileOf(key)); it != held().end()) return it->second.text;
  if (std::optional<std::string> text = readFile(key)) return text;
  if (inFiles) return std::nullopt;
  const base::Value old = base::UserDefaults::standard().objectForKey(key);
  if (!old.is_string()) return std::nullopt;
  return old.get<std::string>();
}

// The mark an earlier version kept in the user defaults.
std::string sentDefaultsKey(const std::string& articleId, const std::string& pid) {
  return commentDraftKey(articleId, pid) + "#sent";
}

KeptSends::Send keptOf(const SentComment& sent) {
  KeptSends::Send kept{sent.text, sent.stage, sent.newest, base::Value{{"level", sent.level}}};
  if (sent.draftBefore) kept.fields["draft"] = *sent.draftBefore;
  return kept;
}

// Removes the mark an earlier version kept, where it stands; whether the defaults changed.
bool removeDefaultsMark(const std::string& articleId, const std::string& pid) {
  auto& defaults = base::UserDefaults::standard();
  const std::string key = sentDefaultsKey(articleId, pid);
  if (defaults.objectForKey(key).is_null()) return false;
  defaults.removeObjectForKey(key);
  return true;
}

}  // namespace

std::string commentDraftKey(const std::string& articleId, const std::string& pid) {
  return articleId + "_" + (pid.empty() ? std::string("0") : pid) + "_themeid.txt";
}

std::string commentDraftFileName(const std::string& articleId, const std::string& pid) {
  return fileNameOf(commentDraftKey(articleId, pid));
}

std::optional<std::string> commentDraft(const std::string& articleId, const std::string& pid) {
  return stored(commentDraftKey(articleId, pid));
}

void storeCommentDraft(const std::string& articleId, const std::string& pid, const std::string& text) {
  const std::string key = commentDraftKey(articleId, pid);
  const std::optional<std::string> before = stored(key);
  // No draft, and none stored: nothing to write.
  if (before == text || (text.empty() && !before)) return;
  change(key, text);
}

void removeCommentDraft(const std::string& articleId, const std::string& pid) {
  unmarkCommentSent(articleId, pid);
  const std::string key = commentDraftKey(articleId, pid);
  const bool inFiles = moved();
  if (held().contains(fileOf(key)) || base::files::standsAsFile(fileOf(key))) change(key, std::nullopt);
  if (inFiles) return;
  auto& defaults = base::UserDefaults::standard();
  if (defaults.objectForKey(key).is_null()) return;
  defaults.removeObjectForKey(key);
  defaults.synchronize();
}

std::optional<SentComment> sentComment(const std::string& articleId, const std::string& pid) {
  if (const std::optional<KeptSends::Send> kept = KeptSends::find(commentSendKey(articleId, pid))) {
    const auto level = base::checkedNumber<int>(base::member(kept->fields, "level"), base::NumberReading::Integer);
    if (!level) return std::nullopt;
    SentComment sent{kept->text, *level, kept->newest, kept->stage, std::nullopt};
    if (const base::Value& draft = base::member(kept->fields, "draft"); draft.is_string())
      sent.draftBefore = draft.get<std::string>();
    return sent;
  }
  const base::Value stored = base::UserDefaults::standard().objectForKey(sentDefaultsKey(articleId, pid));
  if (!stored.is_object()) return std::nullopt;
  const base::Value& text = base::member(stored, "text");
  const auto level = base::checkedNumber<int>(base::member(stored, "level"), base::NumberReading::Integer);
  const base::Value& newest = base::member(stored, "newest");
  if (!text.is_string() || !level || !(newest.is_null() || newest.is_string())) return std::nullopt;
  SentComment sent{text.get<std::string>(), *level, std::nullopt, KeptSends::Stage::Out, std::nullopt};
  if (newest.is_string()) sent.newest = newest.get<std::string>();
  return sent;
}

std::optional<base::storage::WriteFault> markCommentSent(const std::string& articleId, const std::string& pid,
                                                         const SentComment& sent) {
  return KeptSends::keep(commentSendKey(articleId, pid), keptOf(sent));
}

void unmarkCommentSent(const std::string& articleId, const std::string& pid) {
  KeptSends::drop(commentSendKey(articleId, pid));
  if (removeDefaultsMark(articleId, pid)) base::UserDefaults::standard().synchronize();
}

void markCommentRefused(const std::string& articleId, const std::string& pid, const SentComment& sent) {
  KeptSends::settle(commentSendKey(articleId, pid), keptOf(sent), SendFate::NotTaken);
}

std::string commentSendKey(const std::string& articleId, const std::string& pid) {
  return KeptSends::keyOf("news.comment\n" + articleId, pid);
}
