#include "Tool/KeptSends.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "Tool/ScreenMessage.h"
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

constexpr const char* kFolder = "Sends";
// A digest's first 32 hex digits name the file: no outside text becomes part of a name.
constexpr std::size_t kNameDigits = 32;

std::filesystem::path fileOf(const std::string& key) { return base::paths::documents() / fileNameOf(key); }

const char* stageName(Stage stage) { return stage == Stage::Out ? "out" : "kept"; }

bool sameText(const std::string& one, const std::string& other) {
  return base::text::trimmingBlank(one) == base::text::trimmingBlank(other);
}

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

// The sends whose request is on its way in this process, with the session it went under (a
// session's end drops the request, and no answer comes). Their answer settles them: a list read
// meanwhile could show one not yet taken.
std::map<std::string, std::uint64_t>& onTheirWay() {
  static std::map<std::string, std::uint64_t> sends;
  return sends;
}

bool onItsWay(const std::string& key) {
  const auto it = onTheirWay().find(placeOf(key));
  return it != onTheirWay().end() && it->second == net::HttpClient::shared().session();
}

// The sends whose field the doctor's own last edit left blank.
std::set<std::string>& deletedByHimPlaces() {
  static std::set<std::string> keys;
  return keys;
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
  const std::uint64_t session = net::HttpClient::shared().session();
  std::erase_if(onTheirWay(), [session](const auto& sent) { return sent.second != session; });
  onTheirWay()[placeOf(key)] = session;
  request([key, send, words, done](SendFate fate) {
    onTheirWay().erase(placeOf(key));
    settle(key, send, fate);
    if (fate == SendFate::Unknown) tellUnknown(words);
    if (done) done(fate);
  });
}

}  // namespace

std::string keyOf(const std::string& place, const std::string& pid) {
  return place + "\n" + (pid.empty() ? std::string("0") : pid);
}

std::string fileNameOf(const std::string& key) {
  return std::string(kFolder) + "/" + net::sha256Hex(key).substr(0, kNameDigits) + ".plist";
}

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
  const auto bytes = base::files::read(fileOf(key), base::files::SizeCap::Record);
  if (!bytes) return std::nullopt;
  std::optional<Send> send = sendFrom(*bytes, key);
  if (!send) base::logWarning() << "kept send: " << fileNameOf(key) << " does not read";
  return send;
}

std::optional<base::storage::WriteFault> keep(const std::string& key, const Send& send) {
  const std::optional<std::string> bytes = bytesOf(key, send);
  if (bytes && base::files::writeAtomically(fileOf(key), *bytes)) {
    unwritten().erase(key);
    return std::nullopt;
  }
  base::logError() << "kept send: " << fileNameOf(key) << " not written";
  return base::storage::writeFaultOf(bytes ? errno : EIO);
}

void drop(const std::string& key) {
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
          std::function<void(std::optional<SendFate> fate)> done, Look look) {
  const std::optional<Send> before = find(key);
  const bool again = before && before->stage == Stage::Out && sameText(before->text, text);
  Send send{text, Stage::Kept, std::nullopt, std::move(fields)};
  // Kept at the tap, before anything is read or sent for it; the same text gone out before stays
  // as it was until he chooses.
  if (!again)
    if (const auto refused = keep(key, send)) {
      ScreenMessage::showMessage(
          base::storage::wordsFor(*refused, words.notKeptFull, words.notKeptLasting, words.notKeptNotNow));
      if (done) done(std::nullopt);
      return;
    }
  // The same text went out before and its answer never came: the service may hold it. Where
  // nothing tells, he chooses.
  const auto ask = [key, words, request, done](const Send& send) {
    askAgain(words.askAgain, words.cancel, words.sendAgain, [key, send, words, request, done](bool again) {
      if (again) return goOut(key, send, words, request, done);
      if (done) done(std::nullopt);
    });
  };
  if (!look) {
    if (again) return ask(send);
    return goOut(key, std::move(send), words, request, done);
  }
  // The list is read first: the mark keeps its newest entry, and the send before is looked for
  // above the newest its own mark kept.
  look(again ? *before : send, [key, send, again, words, request, done, ask](std::optional<Listed> listed) mutable {
    if (listed) send.newest = listed->newest;
    if (!again) return goOut(key, std::move(send), words, request, done);
    switch (listed ? listed->fate : SendFate::Unknown) {
      case SendFate::Taken:
        drop(key);
        if (done) done(SendFate::Taken);
        return;
      case SendFate::NotTaken:
        return goOut(key, std::move(send), words, request, done);
      case SendFate::Unknown:
        return ask(send);
    }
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

void offer(const std::string& key, const Look& look, std::function<void(std::optional<Offer> offer)> offered) {
  writeDown(key);
  const std::optional<Send> kept = find(key);
  if (!kept || kept->stage == Stage::Kept || !look || onItsWay(key)) return offered(offer(key));
  look(*kept, [key, sent = *kept, offered = std::move(offered)](std::optional<Listed> listed) {
    // A send settled or sent again meanwhile is told as it stands now.
    if (find(key) == sent && listed && listed->fate != SendFate::Unknown) settle(key, sent, listed->fate);
    offered(offer(key));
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
