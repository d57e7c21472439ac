#include "Tool/KeptSends.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "Tool/ScreenMessage.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/PropertyList.h"
#include "base/Text.h"
#include "net/Digest.h"
#include "ui/AlertView.h"
#include "ui/AlertViewDelegate.h"

namespace KeptSends {

namespace {

constexpr const char* kFolder = "Sends";
// A digest's first 32 hex digits name the file: no outside text becomes part of a name.
constexpr std::size_t kNameDigits = 32;

std::filesystem::path fileOf(const std::string& key) { return base::paths::documents() / fileNameOf(key); }

const char* stageName(Stage stage) { return stage == Stage::Out ? "out" : "kept"; }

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
  request([key, send, words, done](SendFate fate) {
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
  const auto bytes = base::files::read(fileOf(key), base::files::SizeCap::Record);
  if (!bytes) return std::nullopt;
  std::optional<Send> send = sendFrom(*bytes, key);
  if (!send) base::logWarning() << "kept send: " << fileNameOf(key) << " does not read";
  return send;
}

std::optional<base::storage::WriteFault> keep(const std::string& key, const Send& send) {
  const std::optional<std::string> bytes = bytesOf(key, send);
  if (bytes && base::files::writeAtomically(fileOf(key), *bytes)) return std::nullopt;
  base::logError() << "kept send: " << fileNameOf(key) << " not written";
  return base::storage::writeFaultOf(bytes ? errno : EIO);
}

void drop(const std::string& key) {
  if (!base::files::standsAsFile(fileOf(key))) return;
  if (!base::files::remove(fileOf(key))) base::logError() << "kept send: " << fileNameOf(key) << " not removed";
}

void settle(const std::string& key, const Send& send, SendFate fate) {
  switch (fate) {
    case SendFate::Taken:
      return drop(key);
    case SendFate::NotTaken: {
      // Unsent, as it was at the tap: offered again until it is sent or cleared.
      Send unsent = send;
      unsent.stage = Stage::Kept;
      unsent.newest.reset();
      keep(key, unsent);
      return;
    }
    case SendFate::Unknown:
      return;
  }
}

void send(const std::string& key, const std::string& text, base::Value fields, const Words& words, Request request,
          std::function<void(std::optional<SendFate> fate)> done) {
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
    return goOut(key, std::move(send), words, request, done);
  }
  // The same text went out before and its answer never came: the service may hold it. He
  // chooses; the send kept stays as it was until then.
  askAgain(words.askAgain, words.cancel, words.sendAgain, [key, send, words, request, done](bool again) {
    if (again) return goOut(key, send, words, request, done);
    if (done) done(std::nullopt);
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
  std::optional<Send> send = find(key);
  if (!send) return std::nullopt;
  return Offer{send->text, send->fields, send->stage == Stage::Out};
}

void leftEmpty(const std::string& key, const std::string& shown) {
  if (base::text::trimmingBlank(shown).empty()) drop(key);
}

}  // namespace KeptSends
