#include "Tool/KeptSends.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "Tool/KeptForDoctor.h"
#include "Tool/ScreenMessage.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/PropertyList.h"
#include "base/Text.h"
#include "net/Digest.h"
#include "net/HttpClient.h"
#include "ui/AlertView.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace KeptSends {

namespace {

// The sends whose request is on its way in this process, by key, with the session they went
// under (a session's end drops its answers, so a send of an ended one is on its way no more).
std::map<std::string, std::uint64_t>& onTheirWay() {
  static std::map<std::string, std::uint64_t> sends;
  return sends;
}

}  // namespace

bool onItsWay(const std::string& key) {
  const auto& sends = onTheirWay();
  const auto it = sends.find(key);
  return it != sends.end() && it->second == net::HttpClient::shared().session();
}

void leaving(const std::string& key) {
  const std::uint64_t session = net::HttpClient::shared().session();
  std::erase_if(onTheirWay(), [session](const auto& way) { return way.second != session; });
  onTheirWay()[key] = session;
}

void arrived(const std::string& key) { onTheirWay().erase(key); }

namespace {

// A digest's first 32 hex digits name the file: no outside text becomes part of a name.
constexpr std::size_t kNameDigits = 32;

std::filesystem::path fileOf(const std::string& key) { return base::paths::documents() / fileNameOf(key); }

// The doctor's part of a key ("0" for nobody's), as keyOf writes it last.
std::string ownerOf(const std::string& key) {
  const auto cut = key.rfind('\n');
  return cut == std::string::npos ? std::string("0") : key.substr(cut + 1);
}

// The folder of the doctor `owner`'s sends, as a key names him.
std::filesystem::path folderOf(const std::string& owner) {
  return base::paths::documents() / kFolder / KeptForDoctor::accountName(owner);
}

// Where an earlier version kept the send of `key`, beside every doctor's: read where no file of
// his folder holds it, and gone once one does.
std::filesystem::path earlierFileOf(const std::string& key) {
  return base::paths::documents() / kFolder / fileOf(key).filename();
}

void dropEarlier(const std::string& key) {
  const auto earlier = earlierFileOf(key);
  if (base::files::standsAsFile(earlier) && !base::files::remove(earlier))
    base::logError() << "kept send: an earlier version's file of " << fileNameOf(key) << " not removed";
}

const char* stageName(Stage stage) { return stage == Stage::Out ? "out" : "kept"; }

// What this process holds of a send, named by its file: the process serves one home.
std::string placeOf(const std::string& key) { return fileOf(key).string(); }

// What answers settled in this run that the phone could not write down: the send as the answer
// left it, nothing for one that went. It stands for the file until the file is written.
class Unwritten {
 public:
  std::optional<std::optional<Send>> find(const std::string& key) const {
    const auto it = sends_.find(placeOf(key));
    if (it == sends_.end()) return std::nullopt;
    return it->second;
  }
  void note(const std::string& key, std::optional<Send> send) { sends_[placeOf(key)] = std::move(send); }
  void erase(const std::string& key) { sends_.erase(placeOf(key)); }

 private:
  std::map<std::string, std::optional<Send>> sends_;
};

Unwritten& unwritten() {
  static Unwritten sends;
  return sends;
}

// Writes down what an answer settled in this run where the phone could not, now that it may.
void writeDown(const std::string& key) {
  const std::optional<std::optional<Send>> noted = unwritten().find(key);
  if (!noted) return;
  if (*noted)
    keep(key, **noted);
  else
    drop(key);
}

// The sends whose field the doctor's own last edit left blank.
std::set<std::string>& deletedByHimPlaces() {
  static std::set<std::string> places;
  return places;
}

void tellUnknown(const Words& words) {
  // As a failure's words are: once, where no other alert stands.
  if (words.unknown) ScreenMessage::showFailure(words.unknown);
}

// The question whether to send again: the doctor's answer, or no when the alert goes unanswered.
class Asking : public ui::AlertViewDelegate {
 public:
  std::function<void(bool again)> decided;
  void clickedButtonAtIndex(ui::AlertView&, int index) override { decide(index == 1); }
  void willDismissWithButtonIndex(ui::AlertView&, int) override { decide(false); }

 private:
  void decide(bool again) {
    if (auto once = std::exchange(decided, nullptr)) once(again);
  }
};

void goOut(const std::string& key, Send send, const Words& words, const Request& request,
           const std::function<void(std::optional<SendFate> fate)>& done) {
  send.stage = Stage::Out;
  // Marked before the request leaves: a process ended from here on leaves a send the service
  // may hold.
  if (const auto refused = keep(key, send)) {
    ScreenMessage::showMessage(
        base::storage::wordsFor(*refused, words.notKeptFull, words.notKeptLasting, words.notKeptNotNow));
    if (done) done(std::nullopt);
    return;
  }
  leaving(key);
  request([key, send, words, done](SendFate fate) {
    arrived(key);
    settle(key, send, fate);
    if (fate == SendFate::Unknown) tellUnknown(words);
    if (done) done(fate);
  });
}

// Asks whether the send kept under `key` goes again, and sends it on his yes.
void askThenGoOut(const std::string& key, const Send& send, const Words& words, const Request& request,
                  const std::function<void(std::optional<SendFate> fate)>& done) {
  askAgain(words.askAgain, words.cancel, words.sendAgain, [key, send, words, request, done](bool again) {
    if (again) return goOut(key, send, words, request, done);
    if (done) done(std::nullopt);
  });
}

}  // namespace

std::string keyOf(const std::string& place, const std::string& pid) {
  return place + "\n" + (pid.empty() ? std::string("0") : pid);
}

std::string fileNameOf(const std::string& key) {
  return std::string(kFolder) + "/" + KeptForDoctor::accountName(ownerOf(key)) + "/" +
         net::sha256Hex(key).substr(0, kNameDigits) + ".plist";
}

bool holdsFor(const std::string& pid) {
  std::error_code listing;
  for (const auto& entry : std::filesystem::directory_iterator(folderOf(pid.empty() ? "0" : pid), listing))
    if (base::files::standsAsFile(entry.path()) && !base::files::temporaryStem(entry.path().filename().string()))
      return true;
  return false;
}

bool dropFor(const std::string& pid) { return base::files::remove(folderOf(pid.empty() ? "0" : pid)); }

std::optional<std::string> bytesOf(const std::string& key, const Send& send) {
  base::Value root = {{"key", key}, {"text", send.text}, {"stage", stageName(send.stage)}, {"fields", send.fields}};
  if (send.newest) root["newest"] = *send.newest;
  return base::binaryPropertyList(root);
}

std::optional<Send> sendFrom(std::string_view bytes, const std::string& key) {
  const std::optional<base::Value> root = base::propertyListFromBytes(bytes);
  if (!root || !root->is_object()) return std::nullopt;
  const base::Value& kept = base::member(*root, "key");
  const base::Value& text = base::member(*root, "text");
  const base::Value& stage = base::member(*root, "stage");
  const base::Value& newest = base::member(*root, "newest");
  const base::Value& fields = base::member(*root, "fields");
  if (!kept.is_string() || kept.get<std::string>() != key || !text.is_string() || !stage.is_string() ||
      !(newest.is_null() || newest.is_string()) || !(fields.is_null() || fields.is_object()))
    return std::nullopt;
  Send send;
  send.text = text.get<std::string>();
  // A stage this version does not know is one that may have gone out.
  send.stage = stage.get<std::string>() == stageName(Stage::Kept) ? Stage::Kept : Stage::Out;
  if (newest.is_string()) send.newest = newest.get<std::string>();
  if (fields.is_object()) send.fields = fields;
  return send;
}

std::optional<Send> find(const std::string& key) {
  if (const std::optional<std::optional<Send>> noted = unwritten().find(key)) return *noted;
  auto bytes = base::files::read(fileOf(key), base::files::SizeCap::Record);
  if (!bytes) bytes = base::files::read(earlierFileOf(key), base::files::SizeCap::Record);
  if (!bytes) return std::nullopt;
  std::optional<Send> send = sendFrom(*bytes, key);
  if (!send) base::logWarning() << "kept send: " << fileNameOf(key) << " does not read";
  return send;
}

std::optional<base::storage::WriteFault> keep(const std::string& key, const Send& send) {
  const std::optional<std::string> bytes = bytesOf(key, send);
  if (bytes && base::files::writeAtomically(fileOf(key), *bytes)) {
    unwritten().erase(key);
    dropEarlier(key);
    return std::nullopt;
  }
  base::logError() << "kept send: " << fileNameOf(key) << " not written";
  return base::storage::writeFaultOf(bytes ? errno : EIO);
}

void drop(const std::string& key) {
  dropEarlier(key);
  if (!base::files::standsAsFile(fileOf(key))) {
    unwritten().erase(key);
    return;
  }
  if (base::files::remove(fileOf(key))) {
    unwritten().erase(key);
    return;
  }
  base::logError() << "kept send: " << fileNameOf(key) << " not removed";
  unwritten().note(key, std::nullopt);
}

void settle(const std::string& key, const Send& send, SendFate fate) {
  switch (fate) {
    case SendFate::Taken:
      return drop(key);
    case SendFate::NotTaken: {
      // Unsent, as it was at the tap: offered again until it is sent or cleared. The refusal
      // holds for the run where the phone cannot note it; its file, still gone out, is settled
      // by the place's list at the next start.
      Send unsent = send;
      unsent.stage = Stage::Kept;
      unsent.newest.reset();
      if (keep(key, unsent)) unwritten().note(key, unsent);
      return;
    }
    case SendFate::Unknown:
      return;
  }
}

void send(const std::string& key, const std::string& text, base::Value fields, const Words& words, Request request,
          std::function<void(std::optional<SendFate> fate)> done, Lookup lookup) {
  const std::optional<Send> before = find(key);
  const bool again = before && before->stage == Stage::Out &&
                     base::text::trimmingBlank(before->text) == base::text::trimmingBlank(text);
  Send send{text, Stage::Kept, std::nullopt, std::move(fields)};
  if (!again) {
    // Kept at the tap, before anything is read or sent for it.
    if (const auto refused = keep(key, send)) {
      ScreenMessage::showMessage(
          base::storage::wordsFor(*refused, words.notKeptFull, words.notKeptLasting, words.notKeptNotNow));
      if (done) done(std::nullopt);
      return;
    }
    if (!lookup.look || !lookup.marks) return goOut(key, std::move(send), words, request, done);
    // The list is read first: the mark keeps its newest entry, and only one above it can be
    // this send.
    return lookup.look(send, [key, send, words, request, done](Looked looked) mutable {
      send.newest = looked.newest;
      goOut(key, std::move(send), words, request, done);
    });
  }
  // The same text went out before and its answer never came: the service may hold it. It is
  // looked up where the service lists its kind; he chooses where the list cannot tell. The send
  // kept stays as it was until then.
  if (!lookup.look) return askThenGoOut(key, send, words, request, done);
  const bool marks = lookup.marks;
  // The same words to another (a reply to someone else, another decision on the order) are
  // another send: the earlier one taken, this one goes.
  const bool sameSend = before->fields == send.fields;
  lookup.look(*before, [key, send, words, request, done, marks, sameSend](Looked looked) mutable {
    if (looked.fate == SendFate::Taken && sameSend) {
      drop(key);
      if (done) done(SendFate::Taken);
      return;
    }
    if (marks) send.newest = looked.newest;
    if (looked.fate == SendFate::Unknown) return askThenGoOut(key, send, words, request, done);
    goOut(key, std::move(send), words, request, done);
  });
}

void askAgain(const char* question, const char* cancel, const char* again, std::function<void(bool again)> decided) {
  auto ask = std::make_shared<Asking>();
  ask->decided = std::move(decided);
  auto alert = ui::AlertView::create("", question, ask, cancel, {again});
  // The alert holds its delegate while it stands.
  alert->setClickedButtonBlock([ask](int) {});
  alert->show();
}

std::optional<Offer> offer(const std::string& key) {
  // The field shows what is offered now: an edit of his before it is no deleting of it.
  deletedByHimPlaces().erase(placeOf(key));
  std::optional<Send> send = find(key);
  if (!send) return std::nullopt;
  return Offer{send->text, send->fields, send->stage == Stage::Out};
}

void offer(const std::string& key, const Lookup& lookup, std::function<void(std::optional<Offer> offer)> offered) {
  writeDown(key);
  deletedByHimPlaces().erase(placeOf(key));
  const std::optional<Send> send = find(key);
  if (!send) return offered(std::nullopt);
  if (send->stage == Stage::Kept || !lookup.look || onItsWay(key))
    return offered(Offer{send->text, send->fields, send->stage == Stage::Out});
  lookup.look(*send, [key, send = *send, offered = std::move(offered)](Looked looked) {
    // A send made meanwhile is no longer the one looked up.
    if (find(key) != send) return offered(std::nullopt);
    // What the list says holds for this offer, whether or not the phone could note it.
    settle(key, send, looked.fate);
    if (looked.fate == SendFate::Taken) return offered(std::nullopt);
    offered(Offer{send.text, send.fields, looked.fate == SendFate::Unknown});
  });
}

void edited(const std::string& key, const std::string& shown) {
  if (base::text::trimmingBlank(shown).empty())
    deletedByHimPlaces().insert(placeOf(key));
  else
    deletedByHimPlaces().erase(placeOf(key));
}

namespace {

template <typename Field>
void watch(const std::shared_ptr<Field>& field, const char* notice, std::function<std::string()> key) {
  // The notice comes from the field itself, which stands while it is told; the field holds the
  // watch, which no screen's removal of its own observers ends.
  const Field* shown = field.get();
  base::NotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(field), notice,
      [shown, key = std::move(key)](const base::Notification&) { edited(key(), shown->text()); },
      static_cast<const void*>(shown));
}

}  // namespace

void watchEdits(const std::shared_ptr<ui::TextField>& field, std::function<std::string()> key) {
  watch(field, ui::TextField::kTextDidChangeNotification, std::move(key));
}

void watchEdits(const std::shared_ptr<ui::TextView>& field, std::function<std::string()> key) {
  watch(field, ui::TextView::kTextDidChangeNotification, std::move(key));
}

bool deletedByHim(const std::string& key, const std::string& shown) {
  const bool his = deletedByHimPlaces().erase(placeOf(key)) > 0;
  return his && base::text::trimmingBlank(shown).empty();
}

void leftEmpty(const std::string& key, const std::string& shown) {
  if (deletedByHim(key, shown)) drop(key);
}

}  // namespace KeptSends
