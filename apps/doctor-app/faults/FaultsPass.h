#pragma once
// `doctor-app --explore-faults SECONDS --explore-out DIR`: the faults pass. It walks the demo
// doctor 13800000000 as the explorer walks each user, and brings, each in its turn, what the
// world does to a phone: its replies bent one kind at a time while the explorer walks (numbers
// at their edges, texts a reader must not trust, replies cut short); the chat store, then the
// download store, held by another connection, and the storage full, while the doctor sends,
// saves, downloads and receives; a download's resume answered 304, then by a 206 that stops
// short; a relaunch on the same home with the demo server on another port; and the application
// ended while a fault holds (each store held, the storage full, a burst of received messages
// while the chat store is held), by `quit`, SIGTERM and SIGKILL in turn, each at a moment the
// pass's seed chooses, then started again on the same home with the demo server as it stands,
// each start in a process of its own. The faults are
// brought through the seams the platform offers (db/HeldStore.h, base/Storage.h,
// net::DemoServer's bends), never by touching the home.
//
// Its oracles (FaultsOracles.h, shared with the failures and ends of the application's own writes,
// WriteFaults.h), each a fault told with the walk that led to it: a task that throws out to the
// run loop; what the doctor saw kept before a fault (his conversations and their last
// messages, the guides and documents listed as downloaded, his records, his quick replies)
// and does not see after it, or after the relaunch; a row listed twice; a document offered
// "打开" that is not the server's file whole; a send or save that failed with nothing on the
// screen saying so; a message received while a store could not write that is in no list and
// no chat once it works again; a received message shown before an end that is not in its chat
// once after the new start; a document offered "打开" after it that is not the server's file
// whole. Besides these, every fault the explorer finds while the world works is one.
//
// It prints each kind brought, how often and where it began and ended, each fault with its
// walk, each end with what the start after it compared, and ends with
//
//   explored N screens under K kinds of fault, F faults
//
// exiting non-zero when F > 0, when a kind was never brought, or when a walk was cut short.

#include <string>

#include "faults/FaultsOracles.h"

namespace net {
class DemoServer;
}
namespace services::im {
class LoopbackHub;
}

namespace exploration {

struct FaultsPlan {
  std::string program;  // this executable, started for each start
  int seconds = 600;    // the time each start may take
  std::string folder;   // the home, the walks and the reports; a fresh one when empty
};

// Both starts, then the report; the process's exit status.
int exploreFaults(const FaultsPlan& plan);

// The first start, in this process: the application launched on the demo (`demo`, `hub`)
// with the fresh home FOLDER/home and script time. Writes FOLDER/first.json.
int exploreFaultsFirst(const std::string& folder, int seconds, net::DemoServer& demo,
                       services::im::LoopbackHub& hub);
// The relaunch on that home, in this process. Writes FOLDER/again.json.
int exploreFaultsAgain(const std::string& folder, int seconds, net::DemoServer& demo);
// The start of the end `end` on that home, in this process: it compares what the doctor sees
// with what the start before it recorded before it ended, looks at what he keeps, then brings
// the end's fault, goes on to the end's moment and writes FOLDER/end-N.json with what he was
// shown; then it quits, or waits for the driver's signal. The start past the last end only
// compares, and writes its report.
int exploreFaultsEnd(const std::string& folder, int end, net::DemoServer& demo, services::im::LoopbackHub& hub);

}  // namespace exploration
