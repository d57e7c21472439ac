#pragma once
// The brief messages of the collection lists: a progress-style text, a success or an error,
// each hidden after the given seconds.

namespace CollectionMessage {

enum class Kind { Plain, Success, Error };

void briefly(Kind kind, const char* text, double seconds);

}  // namespace CollectionMessage
