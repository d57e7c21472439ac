#pragma once
// `doctor-app --explore-faults SECONDS --explore-out DIR`: the faults pass. It walks the demo
// doctor 13800000000 as the explorer walks each user, and brings, each in its turn, what the
// world does to a phone: its replies bent one kind at a time while the explorer walks (numbers
// at their edges, texts a reader must not trust, replies cut short); the chat store, then the
// download store, held by another connection, and the storage full, while the doctor sends,
// saves, downloads and receives; a download's resume answered 304, then by a 206 that stops
// short; and a relaunch on the same home with the demo server on another port. The faults are
// brought through the seams the platform offers (db/HeldStore.h, base/Storage.h,
// net::DemoServer's bends), never by touching the home.
//
// Its oracles, each a fault told with the walk that led to it: a task that throws out to the
// run loop; what the doctor saw kept before a fault (his conversations and their last
// messages, the guides and documents listed as downloaded, his records, his quick replies)
// and does not see after it, or after the relaunch; a row listed twice; a document offered
// "打开" that is not the server's file whole; a send or save that failed with nothing on the
// screen saying so; a message received while a store could not write that is in no list and
// no chat once it works again. Besides these, every fault the explorer finds while the world
// works is one.
//
// It prints each kind brought, how often and where it began and ended, each fault with its
// walk, and ends with
//
//   explored N screens under K kinds of fault, F faults
//
// exiting non-zero when F > 0, when a kind was never brought, or when a walk was cut short.

#include <string>
#include <vector>

namespace net {
class DemoServer;
}
namespace services::im {
class LoopbackHub;
}

namespace exploration {

struct FaultsPlan {
  std::string program;  // this executable, started twice
  int seconds = 600;    // the time each start may take
  std::string folder;   // the home, the walks and the reports; a fresh one when empty
};

// Whether the screen says that something failed: an alert stands, a brief message was shown
// (`briefMessages`, as the console gives them), or the key window shows a failure mark (a
// picture named for a failure) or words of one ("失败", "无法", "不足", "异常", "稍后", "重试", "错误").
bool failureShown(const std::vector<std::string>& briefMessages);

// Both starts, then the report; the process's exit status.
int exploreFaults(const FaultsPlan& plan);

// The first start, in this process: the application launched on the demo (`demo`, `hub`)
// with the fresh home FOLDER/home and script time. Writes FOLDER/first.json.
int exploreFaultsFirst(const std::string& folder, int seconds, net::DemoServer& demo,
                       services::im::LoopbackHub& hub);
// The relaunch on that home, in this process. Writes FOLDER/again.json.
int exploreFaultsAgain(const std::string& folder, int seconds, net::DemoServer& demo);

}  // namespace exploration
