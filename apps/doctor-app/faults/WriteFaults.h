#pragma once
// `doctor-app --explore-faults-writes all|N [--explore-out DIR]`: the faults pass's own writes.
// Where the pass brings its faults from outside (FaultsPass.h), this fails and ends the
// application's own writes, one at a time. A walk of the demo doctor 13800000000 on a fresh
// home: his first log-in; a message from 张三 received and his chat opened; a text and a picture
// sent to him; a guide downloaded; a setting changed ("消息声音"); a send of each other kind
// kept from the tap (a comment on the guide and a reply to a colleague's comment there, a comment
// on a circle post and a reply on a comment there, an answer in the question area, the clinic's
// stop notice, a patient's record and a course entry on another); an anonymous post sent
// ("发表"), then the same words kept as a draft ("保存") and sent again; his password changed
// ("修改密码", demo1234 → newPass99); his log-out; the quit. One more run takes the walk with the
// storage full from the log-out on. Another has the server end his session while a start's
// requests are out: he logs in and quits, his password is changed on another device ("忘记密码"
// on a home holding only the server's disk), and his phone starts again with the server holding
// the replies to the profile and the colleagues past the refusal of its silent log-in; its starts
// are scripts of the console, which any build runs. Another has a second demo doctor
// (13800000001) sign in while a change of his password waits (its answer lost, the service
// holding it), after his log-out: neither that start nor the next signs the phone in as him.
// Another has him keep a draft and search, the server end his session, and him log in again on a
// full phone (his record not kept), then the other demo doctor sign in: nothing he typed is
// offered to that doctor. A counting run takes the walk with each
// durable step of the process recorded (base/DurableSteps.h: each open, write, sync, rename,
// truncation and removal in the home, what kind and which file), then each step has runs of its
// own, each on a fresh home: one where the step fails with ENOSPC, EIO, EROFS and (where the
// system's call may be interrupted) EINTR, and one where the process ends at it (SIGKILL); and,
// before each step after which a power cut leaves another home (base/PowerCut.h: of each file
// only the bytes it held at its last sync, of each folder only the names it held at its last
// sync; the demo's server and hub keep their power), one where the power is cut there (POWER),
// and one where it is cut after the quit: the home the cut leaves takes the home's place. Then
// the application starts again on that home. With "all" every step has its runs; with N, N runs
// drawn by the seed (DOCTOR_EXPLORE_SEED replays them), and a power cut in each stage of the walk
// that has one besides, and an end (SIGKILL) at each step of every kind of send's own: each step of
// its kept file (Documents/Sends, the post's mark) and each of the demo's disk while its request is
// on its way. The runs go several at once, as many as the cores the pass may use.
//
// Its oracles (FaultsOracles.h, writeFaults): every start works or tells in words; nothing the
// doctor typed or was shown before is lost after it (his conversations, the received message,
// the text he sent, the guide offered "打开" whole, his draft), a setting or his log-in not
// without a word naming storage; every store passes SQLite's integrity check; a write failed on
// the phone is told in words that name storage, of the kind its error is (no room, a storage that
// takes no write, a fault that may pass), never as a network failure; an interrupted
// write is written again, never told as a failure; his own password changed (or its change begun)
// and his session not ended since, the next start signs him in, unless the run told in words that
// name storage that it could not keep it; once the log-out ended the session (shown as
// done, or begun and to be finished by the next start), no file of the home holds its password,
// chat password or records (the secure store opened with its key, every other file read as
// bytes, temporaries included); no temporary of a dead process stands after a start; once the
// server refused the silent log-in, the doctor is told so, his record goes and no file of the
// session (its records, chat stores, kept replies) is written after that; after the next start no
// record names a file that is not there whole (a chat's picture or voice said there, a download
// said done), and no session is back (signed in) after its log-out was shown done or its end begun,
// nor back in part: signed in after the process ended during its log-out, without all its records
// and secrets as they stood when the log-out began; and what the doctor sent (a post's mark the
// run left, a send kept under Documents/Sends) is held by the service as that very send or found
// again by the next start where it was typed (a send of another kind: in the list it joined, or
// offered where it was typed), and no send is held by the service twice (the entries of his that
// hold its text in the list its kind joins, read on the demo's disk, counted at the tap, after the
// run and after the next start); and nothing the doctor typed is offered to the account signed in
// after his log-in on a full phone.
//
// It prints a line for each run, naming its step and what came of it
//
//   the 25th durable step, a rename of Library/SecureStore/store.json, failed with EIO during
//   the first log-in: told "…"; the next start: logged in, chats 3 of 3, …
//
// then each fault, and ends with
//
//   failed and ended S of D durable steps in R runs, F faults
//
// exiting non-zero when F > 0.

#include <string>

namespace net {
class DemoServer;
}
namespace services::im {
class LoopbackHub;
}

namespace exploration {

struct WriteFaultsPlan {
  std::string program;  // this executable, started for each start
  std::string folder;   // the homes, the runs and the reports; a fresh one when empty
  int sample = 0;       // runs drawn by the seed; 0: every step's
  int jobs = 0;         // runs at once; the cores the pass may use when 0
};

// The counting run, the runs and the report; the process's exit status.
int exploreWriteFaults(const WriteFaultsPlan& plan);

// The value the counting run is given for its trigger: the walk with each step recorded.
inline constexpr const char* kCountTheSteps = "count";
// The value of the run whose walk logs out on a full storage (every write that needs room fails
// from the log-out on), with room again at the next start.
inline constexpr const char* kFullAtLogOut = "full at the log-out";
// The action of a run whose power is cut before its step ("sync Documents 3:POWER"), as the
// report and DOCTOR_EXPLORE_ACTIONS name it; and the value of the run whose power is cut once
// its walk and its quit are done.
inline constexpr const char* kPowerAction = "POWER";
inline constexpr const char* kCutAfterTheQuit = "the power cut after the quit";

// Watches the durable steps of this process as `trigger` asks: kCountTheSteps records each in
// FOLDER/steps.txt and, in FOLDER/changes.txt, those after which a power cut leaves another home
// (base/PowerCut.h), both written at its exit; a trigger (base/DurableSteps.h, triggerNamed) fails
// or ends the process at its step; one whose action is kPowerAction cuts the power there, and
// kCutAfterTheQuit at the exit: the home the cut leaves is written to FOLDER/cut, and the process
// ends (SIGKILL). False for a trigger that names none. On the home, before anything is written.
bool watchTheWrites(const std::string& folder, const std::string& trigger);

// One run's walk, in this process, on a fresh home: writes FOLDER/run.json with what the doctor
// was shown and told, after each of its steps.
int exploreWriteFaultsRun(const std::string& folder, net::DemoServer& demo, services::im::LoopbackHub& hub);
// The start after it on that home, in this process: writes FOLDER/again.json with what the
// doctor is shown and told.
int exploreWriteFaultsAgain(const std::string& folder, net::DemoServer& demo);

// "1st", "2nd", "3rd", "4th", … "11th", "21st", …
std::string ordinal(int number);

}  // namespace exploration
