#pragma once
// What the process's allocator keeps of the memory the process freed. The C library gives each
// thread that allocates an arena of its own, and keeps what is freed in an arena for that arena's
// next allocations, never giving it back by itself: a process alive through thousands of walks,
// whose worker threads each touched their own arena, would hold the peak of every arena at once.

namespace base::memory {

// Lets the process's threads share two arenas (the main thread's and one for all the others), so
// that what one thread frees another reuses. Called first thing in main(), before any thread.
void shareArenas();
// Gives back to the system what the allocator holds freed (at the end of a session, whose screens
// and caches went).
void giveBack();

}  // namespace base::memory
