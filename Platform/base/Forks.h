#pragma once
// How many children this process has made by fork() since it first asked: a kernel object the
// child shares with its parent (a notice queue) is read by one of them only, so a reader that
// finds the count moved since it opened one is in a child and opens its own.

namespace base {

unsigned forksSoFar();

}  // namespace base
