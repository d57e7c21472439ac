#pragma once
// What the doctor tapped to send, kept on the phone from the tap until the service is known to
// hold that very send: one small file a send in the documents folder ("Sends/<the doctor>/<digest
// of its key>.plist", a property list of its key, its text, its stage, the newest entry of the
// list it is told by and what else the screen needs to send it again), written whole and synced
// before anything is read or sent for it. The key names the place it was typed (a kind of send,
// what it answers, the doctor), so that the place offers it again when it opens, and a new tap
// there replaces it. Each doctor's sends are in a folder of his own (KeptForDoctor::accountName),
// so that his log-out drops his, and the bound of what is kept for doctors counts them, without
// reading a send of anyone's. A send goes through two stages: kept (its request has not left: the doctor's
// unsent text, offered as such) and gone out (marked before its request leaves: its answer, or
// reading back what it made, says whether the service holds it). The answer settles it
// (SendFate.h): taken, the file goes; a refusal the service meant, it is kept as unsent for a
// resend; no answer, it stays gone out, and the doctor is told that its fate is unknown. What an
// answer settled holds for the rest of the run even where the phone could not write it down; the
// file then still says gone out, and the next start settles it by the place's list (Lookup). The
// send leaves the phone only as the service holds it or as the doctor deletes its text himself:
// what a screen sets in its field is not his deleting.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Tool/SendFate.h"
#include "base/Storage.h"
#include "base/Value.h"

namespace ui {
class TextField;
class TextView;
}  // namespace ui

namespace KeptSends {

enum class Stage {
  Kept,  // kept at the tap; its request has not left
  Out,   // its request left, or may have, before the process ended
};

struct Send {
  std::string text;
  Stage stage = Stage::Kept;
  // The newest entry of the list that tells the send (its id, "" for an empty list) as it went
  // out; nothing when nobody read one. Only an entry above it can be the send.
  std::optional<std::string> newest;
  // What else the place needs to send it again (a level, whom it answers): strings by name.
  base::Value fields = base::Value::object();
  friend bool operator==(const Send&, const Send&) = default;
};

// What the list the service gives for a kind of send says as it is read now: the mark a send
// going out now keeps (its newest entry; nothing when it was not read) and what became of the
// send it was read for.
struct Looked {
  std::optional<std::string> newest;
  SendFate fate = SendFate::Unknown;
};
// How a place looks its kind of send up where the service lists it (ListLookup.h): `look` reads
// the list and tells what it says of a send; `marks`, whether a send keeps the list's newest
// entry as it goes out (a kind told by a state, not by entries, reads nothing before it goes).
// An empty one looks nothing up.
struct Lookup {
  std::function<void(const Send& send, std::function<void(Looked looked)> done)> look;
  bool marks = true;
};

// The key of a send typed at `place` (its kind and what it answers) by the doctor `pid`.
std::string keyOf(const std::string& place, const std::string& pid);
// The file that keeps the send of `key`, relative to the documents folder.
std::string fileNameOf(const std::string& key);

// The folder of the documents folder that holds a folder of sends for each doctor.
inline constexpr const char* kFolder = "Sends";
// Whether a send of the doctor `pid` is kept, of any place: his folder alone is looked at.
bool holdsFor(const std::string& pid);
// Drops every send kept for the doctor `pid` (his log-out): his folder goes whole, the room it
// needs none. Whether none is left; errno says why.
bool dropFor(const std::string& pid);

// The send kept under `key`; nothing when none is (or its file does not read as one of `key`).
// What an answer settled in this run stands for the file where the phone could not write it.
std::optional<Send> find(const std::string& key);
// Keeps `send` under `key`, whole and synced, in place of any kept there; what of the storage
// refused it, nothing when it is kept (a send that could not be kept does not leave).
std::optional<base::storage::WriteFault> keep(const std::string& key, const Send& send);
// Drops the send of `key`: the service holds it, or the doctor cleared it. A file the phone could
// not remove is gone for the rest of the run all the same.
void drop(const std::string& key);
// What an answer's fate does to the send kept under `key` as `send` went out: taken, it goes; a
// refusal keeps it as unsent; no answer leaves it gone out. Where the phone cannot write that
// down, it holds for the rest of the run, and the file is written at the next offer that can.
void settle(const std::string& key, const Send& send, SendFate fate);

// Whether the file bytes hold a send of `key`, and which.
std::optional<Send> sendFrom(std::string_view bytes, const std::string& key);
std::optional<std::string> bytesOf(const std::string& key, const Send& send);

// The words a place tells a send in: the storage's three (no room, lasting, may pass) when the
// send cannot be kept, that its fate is unknown after no answer, and the question before the
// same text goes again after a send whose answer never came, with its two buttons.
struct Words {
  const char* notKeptFull;
  const char* notKeptLasting;
  const char* notKeptNotNow;
  const char* unknown;
  const char* askAgain;
  const char* cancel;
  const char* sendAgain;
};

// Whether the send under `key` is on its way in this process: its request left under the session
// still open, and its answer has not come. Its answer settles it; a lookup meanwhile could find it
// not yet taken. A place that sends in a way of its own notes the request `leaving` as it leaves
// and `arrived` as its answer comes.
bool onItsWay(const std::string& key);
void leaving(const std::string& key);
void arrived(const std::string& key);

// The one way a place sends what the doctor typed: `text` is kept under `key` at once (with
// `fields`), told in the storage's words when the phone takes nothing, and then it does not
// leave; the same text gone out before with no answer is asked about first (his "cancel" ends
// the attempt, the send kept as it was); then it is marked gone out and `request` sends it,
// handing its answer's fate to the callback it is given. The fate settles the send, and `done`
// hears it on the main run loop: taken; a refusal (the place tells its own words, the text stays
// for a resend); unknown (the doctor was told `unknown`). `done` also hears nothing when it
// did not leave. With a `lookup`, the list of the place's kind is read before the send leaves
// (its mark keeps the newest entry), and the same text gone out before is looked up there
// before he is asked: held, it does not go again (`done` hears taken), unless this one goes to
// another (its `fields` differ: a reply to someone else, another decision), which then goes as a
// send of its own; not there, it goes without a question; he is asked only where the list cannot
// tell.
using Request = std::function<void(std::function<void(SendFate fate)> answered)>;
void send(const std::string& key, const std::string& text, base::Value fields, const Words& words, Request request,
          std::function<void(std::optional<SendFate> fate)> done, Lookup lookup = {});

// Asks the doctor `question` (whether the same text goes again after a send whose answer never
// came) with `cancel` and `again`; `decided` hears once whether he chose to send it again, an
// alert taken away unanswered counting as no.
void askAgain(const char* question, const char* cancel, const char* again, std::function<void(bool again)> decided);

// The same for a request of the place's API: `call` makes it with the callback its answer goes
// to; `answered` hears that answer once it settled what was kept (the place tells a refusal its
// own way, and nothing of no answer), and hears it accepted when the lookup found the service
// holding the same send from before, unless `held` hears that instead (a place that shows what
// the service holds by reading it again); `notLeft` hears that it did not leave.
template <typename T>
void sendRequest(const std::string& key, const std::string& text, base::Value fields, const Words& words,
                 std::function<void(ApiDone<T> done)> call, ApiDone<T> answered, std::function<void()> notLeft,
                 Lookup lookup = {}, std::function<void()> held = {}) {
  auto requested = std::make_shared<bool>(false);
  send(
      key, text, std::move(fields), words,
      [call = std::move(call), answered, requested](std::function<void(SendFate)> settle) {
        *requested = true;
        call([settle, answered](const ApiAnswer<T>& answer) {
          settle(sendFateOf(answer));
          if (answered) answered(answer);
        });
      },
      [notLeft = std::move(notLeft), answered, held = std::move(held), requested](std::optional<SendFate> fate) {
        if (!fate && notLeft) notLeft();
        if (fate != SendFate::Taken || *requested) return;
        // Held from before: as if the service had just taken it.
        if (held) return held();
        if (answered) answered(ApiAnswer<T>::accepted(T{}));
      },
      std::move(lookup));
}

// What a place offers at its opening: the text of a send kept under `key` that the service is
// not known to hold, and whether it went out with no answer (told in `mayBeSent`, once, by the
// caller's alert); nothing when none is kept.
struct Offer {
  std::string text;
  base::Value fields;
  bool mayBeSent = false;
};
std::optional<Offer> offer(const std::string& key);
// The same, once a send gone out with no answer was looked up with `lookup` (unless its request
// is still on its way in this run): held by the service, it goes and nothing is offered; not
// there, it is offered as unsent (and kept so); otherwise with words that it may be sent.
// `offered` hears it on the main run loop, at once when there was nothing to look up. What this
// run settled and the phone could not write down is written first, where it now can.
void offer(const std::string& key, const Lookup& lookup, std::function<void(std::optional<Offer> offer)> offered);

// ---- What the doctor deleted himself ----

// His own edits of a place's field (his typing, deleting, the clear button) tell the field's change
// notice; what a screen sets in code (a reply's mode, a button that opens the field anew, a
// reload, an offer) tells nobody. `edited` hears one of his that left the field of the send of
// `key` showing `shown`.
void edited(const std::string& key, const std::string& shown);
// Hears the doctor's own edits of `field` as `edited` does, for the key `key` gives at each, for as
// long as the field stands.
void watchEdits(const std::shared_ptr<ui::TextField>& field, std::function<std::string()> key);
void watchEdits(const std::shared_ptr<ui::TextView>& field, std::function<std::string()> key);
// Whether the place of `key`, left showing `shown`, stands blank by the doctor's own last edit:
// he deleted the text. The edit is forgotten either way.
bool deletedByHim(const std::string& key, const std::string& shown);
// The place of `key` is left showing `shown`: where his own last edit emptied it, he deleted the
// send's text and the send goes (one gone out with no answer too: he chose); a field a screen
// emptied keeps it, offered again where it was typed.
void leftEmpty(const std::string& key, const std::string& shown);

}  // namespace KeptSends
