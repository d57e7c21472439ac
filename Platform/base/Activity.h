#pragma once
// Work under way that someone waiting for the application to settle (the console between
// commands, a test) should wait for: a transition, an animation, a request in flight, a
// picture being decoded. Each piece holds a token while it lasts. Main thread only.

#include <memory>

namespace base::activity {

// The work lasts as long as the token lives.
std::shared_ptr<void> begin();
// Whether any token is alive.
bool any();
// Forgets every token (a new process, for tests).
void reset();

}  // namespace base::activity
