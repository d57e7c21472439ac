#pragma once
// The faults pass's oracles, one set for all it brings: the faults from outside (a store held,
// the storage full, replies bent), the ends of the application while one holds, and the
// failures and ends of its own writes (WriteFaults.h). Each reads what the doctor is shown, or
// what the home keeps, and says whether it is a fault, in the words the report gives.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Storage.h"
#include "base/Value.h"
#include "explorer/ScreenFaults.h"

namespace exploration {

// What the screen shows (besides the texts joined and without figures, ScreenFaults.h).

// The rows the top screen shows, each as its texts.
std::vector<std::vector<std::string>> rowsOfTopScreen();
// Every text and picture of the key window, a line each: what a glance at the screen takes in.
std::string everythingShown();
// The first few of `texts`, quoted, for a fault's words.
std::string quoted(const std::vector<std::string>& texts);
// Texts as the reports' JSON holds them, and back (what is no text read as none).
base::Value toValue(const std::vector<std::string>& texts);
std::vector<std::string> fromValue(const base::Value& value);

// The button that lets the log-out go on when it stands asking about what he left unsent (a post
// draft, a send the service did not take): he logs out all the same. Empty when no such question
// stands.
std::string logOutQuestionGoOn();

// Whether the screen says that something failed: an alert stands, a brief message was shown
// (`briefMessages`, as the console gives them), or the key window shows a failure mark (a
// picture named for a failure) or words of one ("失败", "无法", "不足", "异常", "稍后", "重试", "错误").
bool failureShown(const std::vector<std::string>& briefMessages);
// Whether a text told to the doctor says that something failed, in the words above.
bool saysFailure(std::string_view told);
// Whether a text told to the doctor names the storage: it holds one of the application's own
// texts for its storage failing (every text of Classes/*/*Texts.h that names the phone's storage,
// "存储", or keeping, "保存", with a word of failing: StorageTexts.cmake). A network failure's words
// are ScreenFaults.h's.
bool namesStorage(std::string_view told);
// What a text told to the doctor says of the storage, in the words docs/storage-words.md gives each
// kind: no room ("空间已满", "空间不足"), a storage that takes no write ("手机存储无法写入"), or a fault
// that may pass ("暂时"); nothing for words of no such kind (a damaged store, settings that do not
// read).
std::optional<base::storage::WriteFault> storageKindOf(std::string_view told);

// What the doctor sees of what he keeps, by list: each row by what tells it from the others.
// A conversation is told by its name and shows its last message; a downloaded guide or document
// by its title; his records and quick replies by their words.
using Look = std::map<std::string, std::vector<std::string>>;
inline constexpr const char* kConversations = "the conversations";
inline constexpr const char* kLastMessages = "the conversations' last messages";
inline constexpr const char* kGuidesDownloaded = "the guides listed as downloaded";
inline constexpr const char* kDocumentsDownloaded = "the documents listed as downloaded";
inline constexpr const char* kRecords = "the doctor's records";
inline constexpr const char* kQuickReplies = "the quick replies";

// A row of the conversation list (its time first, then its last message, its name and its
// count of unread messages, "99+" past 99): its name (the last text without a figure) and its
// last message; nothing for a row without a name.
struct ConversationRow {
  std::string name, lastMessage;
};
std::optional<ConversationRow> conversationOf(const std::vector<std::string>& row);
// The rows of `look` listed twice in a list (the conversations' last messages aside, which may
// repeat), each "LIST: ROW".
std::vector<std::string> listedTwice(const Look& look);
// What `before` showed that `after` does not, each "LIST: ROW". A conversation's last message
// may have given way to one of `written` (sent to the patient or by him meanwhile).
std::vector<std::string> lostBetween(const Look& before, const Look& after, const std::vector<std::string>& written);

// What an end of the application left of the received messages the doctor was shown before it
// (`shownBefore`): each looked for in the rows of its chat after the new start (`rowsAfter`, each
// row's texts), found in none (lost) or in more than one (shown twice). A message never shown
// before the end is not weighed.
struct MessagesAfterEnd {
  int compared = 0;
  std::vector<std::string> lost, twice;
};
MessagesAfterEnd compareMessages(const std::vector<std::string>& shownBefore, const std::vector<std::string>& rowsAfter);
// The faults it is, each told with `when`.
std::vector<std::string> messageFaults(const MessagesAfterEnd& messages, const std::string& when);

// Why a document kept (`kept`, its bytes; none when there is no file) is not the server's file
// `served` whole, byte for byte; nothing when it is.
std::optional<std::string> notWhole(const std::optional<std::string>& kept, const std::string& served);

// What a chat on the screen on top shows of the messages it sends: how many turn their spinner
// (still being sent) and how many offer their resend control (failed).
struct SendsShown {
  int spinning = 0;
  int resend = 0;
};
SendsShown sendsShown();

// What the home keeps.

// Each store of the home (every SQLite database under it, its journal rolled back as the next
// start's would be) that SQLite's own check (`PRAGMA integrity_check`) does not find whole, or
// that does not open: "FILE: what the check says", FILE relative to the home.
std::vector<std::string> storesNotWhole(const std::filesystem::path& home);

// What of a session that ended the home still holds (`home`, as a start found it), each "FILE:
// what": one of its secrets (`secrets`, as typed: the password, the chat password) in the bytes
// of any file in clear, or sealed in any file of the secure store's folder (a temporary too),
// opened with its key (the remembered log-in's password aside, which the log-in screen keeps);
// one of its records, or what was set aside of one or left half-written. The files that stand
// for the demo server's disk (`serversFiles`, relative to the home, a folder's with its "/")
// are not the phone's.
std::vector<std::string> sessionLeft(const std::filesystem::path& home, const std::vector<std::string>& secrets,
                                     const std::vector<std::string>& serversFiles);
// What the home still says is under way once a start is done with it (`home`, the start ended):
// a chat message being sent (a row of a chat store, Library/IM/<account>/im.sqlite, whose
// `delivery` is 1), a download running (a record of Documents/downloadfile.sqlite or
// articledownloadfile.sqlite whose `state` is 1), a session's end begun (Library/SessionEnding
// or Library/UnaskedSessionEnding), each "FILE: what". No process does any of it any more: the
// start finishes, fails or resumes each such record.
std::vector<std::string> underWayLeft(const std::filesystem::path& home);
// What of a signed-in doctor's session the home holds, each by its name with what tells it whole:
// a record of Documents (userInfo.arch, personalInfo.arch, clinicInfo.arch; what was set aside
// of one aside) by a digest of its bytes, "Documents/userInfo.arch"; a secret of the secure store
// (Library/SecureStore/store.json), the remembered log-in's password aside, which outlives the
// session, by its entry alone, "Library/SecureStore/store.json: the secret pwd": it stands whole
// when it opens with the folder's key, and neither it nor a digest of it is written anywhere.
std::map<std::string, std::string> sessionHeld(const std::filesystem::path& home);
// What of a session that stood (`before`, sessionHeld) does not stand whole in `after`, each
// "NAME, which is not there" or "NAME, which holds other bytes".
std::vector<std::string> sessionInPart(const std::map<std::string, std::string>& before,
                                       const std::map<std::string, std::string>& after);
// The records of the home that name a file it does not hold whole, each "STORE: what": a chat
// message whose picture, voice or video, or its thumbnail, is said to be there (a body's status 1
// in Library/IM/<account>/im.sqlite) where its file is not, or is shorter or longer than the
// message says; a download said done (`state` 2 in Documents/downloadfile.sqlite or
// articledownloadfile.sqlite) whose file is not in the download folder, or is not vouched whole by
// the record beside it (net/ResumeRecord.h). A record may name what is not there yet (a picture
// still to fetch, a download to resume), never what it says is there: the file's bytes last
// before the record that names them.
std::vector<std::string> recordsNamingMissingFiles(const std::filesystem::path& home);
// The files of the session that ended at `ended` (its records in Documents, its chat stores under
// Library/IM, the replies kept under Library/Caches/URLCache) written after that moment, relative
// to the home: an answer that came after the end stored something of it.
std::vector<std::string> writtenAfterTheEnd(const std::filesystem::path& home, std::filesystem::file_time_type ended);
// The text of the mark of an anonymous post on its way in `home` (Documents/bb.sent.plist, a
// property list with its "text"): what the doctor sent and the service may not hold; nothing when
// none stands or it holds no text.
std::optional<std::string> sentMarkIn(const std::filesystem::path& home);
// The sends kept on the phone in `home` (Documents/Sends/<doctor>, a file each, Tool/KeptSends.h), each
// by its file (relative to the home) and the text the doctor typed: what he sent and the service
// may not hold, kept at the tap (`out` false) or marked gone out; a file that reads as no send of
// the key it names is none. In the order of their files' names.
struct KeptSend {
  std::string file, text;
  bool out = false;
  friend bool operator==(const KeptSend&, const KeptSend&) = default;
};
std::vector<KeptSend> sendsKeptIn(const std::filesystem::path& home);
// Of the sends `kept` as a run left the home, those the next start did not find again (`found`:
// the texts it was shown where each was typed, or in the list it joined on the service), each
// "\"TEXT\" (FILE)": what the doctor sent, lost.
std::vector<std::string> sendsLost(const std::vector<KeptSend>& kept, const std::vector<std::string>& found);
// What the service holds of a send the doctor tapped (`text`, of the kind `kind`): how many of his
// entries in the list that kind joins held its text before the tap, as the run left the home, and
// once the next start was done. An entry more than before is the send; two more, the send went
// twice.
struct SendHeld {
  std::string kind, text;
  int before = 0, afterRun = 0, afterStart = 0;
};
// Of `sends`, those the service holds more than once more than before their taps, each
// "\"TEXT\" (KIND) N times": a send that went twice without the doctor's yes (the pass never
// answers "send again?" with yes).
std::vector<std::string> sentTwice(const std::vector<SendHeld>& sends);
// The temporaries of pending files under `home` that a process other than `living` left (a
// start removes every one before it reads what they stood beside), relative to the home.
std::vector<std::string> temporariesLeft(const std::filesystem::path& home, long living);

// A write of the application's own that failed or was the last.

// What came of it, as the run it failed in and the start after it saw.
struct WriteOutcome {
  int error = 0;             // the error number the write failed with; 0: the process ended there
  bool serversDisk = false;  // the write was the demo server's or its chat hub's, which stand for the server's disk
  bool came = true;          // the step came in the run (a run may take another way)
  std::vector<std::string> told;          // what the run told the doctor once the write failed
  std::vector<std::string> toldAtStart;   // what the next start told him before anything else
  std::string ranBadly;      // how the run ended otherwise than asked ("" when it ended so)
  std::string startedBadly;  // how the next start ended when not well
  bool logInWentThrough = true;  // the run's log-in brought the doctor in
  bool loggedInBefore = false;  // the doctor was logged in before the run ended (his log-in done)
  bool loggedOutAfter = false;  // the next start asked him to log in
  // He changed his own password (or had begun to) while signed in, his session not ended since,
  // and the next start asked him to log in.
  bool signedOutByHisChange = false;
  // What the doctor typed and was shown in the run and the next start does not show: `typed`
  // (a text he sent, a draft he kept), `shown` (a conversation, a received message, a guide
  // offered "打开"), and `kept` (a setting he changed: a state the run may tell it could not keep).
  // What an ended process was doing at its end is not among them: no application keeps what it
  // had no moment to write.
  std::vector<std::string> typedLost, shownLost, keptLost;
  // What he typed that the run could not keep and left before him (in the input, the composer)
  // when it told him so, and the next start does not show: he knew, and left it there.
  std::vector<std::string> typedLeftShown;
  std::vector<std::string> storesNotWhole;
  // What of the session the walk's log-out ended the home held when it had to be gone (after a
  // log-out shown as done, or at the next start after one begun), and the temporaries of a dead
  // process standing after the next start.
  std::vector<std::string> sessionLeft, temporariesLeft;
  // The log-out left the doctor signed in with no word.
  bool logOutSilent = false;
  // What still said it was under way after the next start, the messages the walk sent that the
  // chat still showed sending then (a spinner, neither delivered nor failed), and the files of the
  // ended session written after its end.
  std::vector<std::string> underWayLeft;
  int stillSending = 0;
  std::vector<std::string> writtenAfterEnd;
  // The records that named a file the home did not hold whole after the next start
  // (recordsNamingMissingFiles).
  std::vector<std::string> namingMissing;
  // The walk's log-out was shown done (the log-in screen after it, no word of the storage), or its
  // end was begun (its mark stood as the process left the home): either way the next start
  // finishes the end, and never signs the doctor in (`loggedOutAfter`).
  bool logOutShownDone = false, sessionEndBegun = false;
  // What of the session that stood as the walk's log-out began the home no longer held whole
  // when its process ended during the log-out or after it (sessionInPart): a start that signs the
  // doctor in then is a state neither before the end nor after it.
  std::vector<std::string> sessionInPart;
  // What the doctor sent (a post's text its mark kept as the run ended, the text of a send kept
  // under Documents/Sends) that the service holds no entry of that send for and the next start
  // does not offer where it was typed.
  std::vector<std::string> sentLost;
  // What the doctor sent that the service holds twice or more (sentTwice).
  std::vector<std::string> sentTwice;
  // Another account signed in while a change of the doctor's own account waited, and the phone
  // was signed in as the doctor then or at the next start.
  bool signedInAsTheAccountBefore = false;
  // What the doctor typed (a draft, a search) that the screens of another account signed in after
  // him showed.
  std::vector<std::string> typedOfferedToAnother;
};
// The faults it is: a store not whole; a start that died or hung; an interrupted write told as a
// failure or losing anything (an interrupted call is written again, never a failure); a write
// failed for a local cause told as a network failure, in words that name no storage, or in the
// words of another kind of the storage's than its error's (storageKindOf); what the
// doctor typed or was shown lost; a setting, his log-in, or a text left before him unkept, lost
// with no word (none told in words that name storage when the write failed, nor, for the log-in,
// at the next start); a change of his own account (his password) that signs him out at the next
// start with no word that names storage, whatever the start says; a session ended and still in
// the home; a temporary of a dead process left
// after a start; a log-out that left the doctor signed in with no word; a record still under way
// after the next start, or a message it shows sending; a file of an ended session written after
// its end; a record naming a file that is not there whole; a session back at the next start
// after its end was shown done or begun; a session back at the next start with some of what it
// held as its end began gone; what the doctor sent neither held by the service nor offered, or
// held by it twice; the
// phone signed in as the doctor after another account signed in over a change of his that waited;
// what the doctor typed offered to another account.
std::vector<std::string> writeFaults(const WriteOutcome& outcome);

}  // namespace exploration
