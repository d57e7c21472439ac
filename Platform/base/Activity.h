#pragma once
// Work under way that someone waiting for the application to settle (the console between
// commands, a test) should wait for: a transition, an animation, a request in flight, a
// picture being decoded. Each piece holds a token while it lasts. Main thread only.

#include <memory>

namespace base::activity {

// What a waiter may expect of a piece of work. A reply comes, however long the machine takes
// to make it, so it is waited for; a file streaming in may by design outlast what the user
// does meanwhile, so a waiter only gives it a moment. Clock work (an animation, a transition,
// a hint that hides after a while) ends when the run loop's clock says: on a manual clock
// the waiter moves the clock instead of waiting.
enum class Kind { Reply, Transfer, Clock };

// The work lasts as long as the token lives.
std::shared_ptr<void> begin(Kind kind = Kind::Reply);
// Ends `token` once the main queue has run what was queued on it until now; callable from
// any queue. For an answer given on another queue that its receiver hands on to the main
// queue: the waiter then sees what the answer did.
void endOnMainQueue(std::shared_ptr<void> token);
// Whether any token is alive.
bool any();
// Whether any token of this kind is alive.
bool any(Kind kind);
// Forgets every token (a new process, for tests).
void reset();

}  // namespace base::activity
