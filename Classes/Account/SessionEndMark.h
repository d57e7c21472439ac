#pragma once
// The mark of a session's end under way: an empty file, made before the end's first step and
// removed after its last, so that a start (or a log-in) that finds it finishes the end before
// anything is sent as the doctor or shown to the next account. Being empty it needs no room on a
// full phone. While it stands nobody is signed in, whatever records the end has yet to remove.
// Its making and its removal last a power cut (its folder synced) before the end goes on.
// Its name says how the end began: a log-out the doctor asked for drops what he typed with the
// rest; an end he did not ask for keeps it for him, so an end finished later does the same.

namespace SessionEndMark {

enum class Ending {
  LogOut,   // "SessionEnding"
  Unasked,  // "UnaskedSessionEnding": the service refused or ended the session, or its records did not read
};

enum class Placed {
  Placed,  // it stands
  NoRoom,  // not even an empty file found room: the end goes on at once, unmarked
  Refused, // the storage takes nothing (read-only, failing): errno says why
};

// Makes the mark of `ending`; once more when the device fails the first try. Unless refused, it
// stands for this run from here on, placed or not.
Placed place(Ending ending);
// The end goes on although the storage refused the mark: it stands for the rest of this run all
// the same, so the session does not come back within it whatever of its records stay.
void standForThisRun(Ending ending);
// Whether a mark stands in this home (looked for once a home; placed and removed only here).
bool stands();
// Whether the one that stands is of an end the doctor did not ask for.
bool unasked();
// Removes it once the end is whole; false (errno saying why) when it stays (for this run too).
bool remove();

}  // namespace SessionEndMark
