#pragma once
// File names made from outside text (a peer's attachment, a server's document) fit what the
// file system takes: NAME_MAX bytes, escapes counted.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base::files {

// The most bytes one name of a path may hold (NAME_MAX on Linux's file systems).
inline constexpr std::size_t kLongestName = 255;

// `name`, escaped already as its maker escapes (bytes as "%XX" or as they are), fitted into
// `limit` bytes: itself when it fits; else its beginning, cut before a character (an escape
// counts as the byte it stands for, so no UTF-8 character is split, escaped or not), then "~"
// and the first 16 hex digits of the SHA-256 of the whole name, then its extension (the last
// "." and what follows, when that is short), so that two long names that begin alike stay
// apart and keep their kind. A maker that escapes "~" never makes a short name that looks cut.
std::string fittedName(std::string_view name, std::size_t limit = kLongestName);

// The mark of the names the application gives its own files beside others (temporaries, copies
// set aside, links moved aside): "NAME#WHAT". No name made from outside text holds it: each
// maker escapes it ("%23", as outsideName does), so what a sweep, a trim or a session's end
// finds by such a name is what the application made.
inline constexpr char kOwnMark = '#';
// Whether `name` holds the mark.
bool hasOwnMark(std::string_view name);
// What a link that stands where the application keeps a folder or a store's journal is moved
// aside to, after the name it stood at: "NAME#link", then "NAME#link-2", …
inline constexpr const char* kLinkAside = "#link";

// Outside text (a download's suggested name) as a file name: "%", the mark, a separator, NUL,
// controls and a leading "." escaped as "%XX", and every "." but the last, so that no such name
// holds the mark or more than one dot (an earlier version's own names beside a record, such as
// "NAME.tmp.PID.N" or "NAME.unreadable-<ms>", hold two), nor hides; then fitted. Other bytes,
// UTF-8 included, stay as they are.
std::string outsideName(std::string_view text);

// The kinds of the files the application keeps in its documents folder (records, drafts, first
// pages kept, stores): every name it gives a file there ends in "." and one of them, a store's
// journals with "-wal", "-shm", "-journal" or the like after it ("Article.sqlite-wal").
inline constexpr std::string_view kDocumentKinds[] = {"arch", "plist", "txt", "sqlite", "db"};
// Outside text (a download's suggested name) as a name of the documents folder: as outsideName,
// and when what follows its last "." is of a kind of kDocumentKinds (in any case, a journal's
// ending aside), that "." escaped too, so the name holds no "." where every name the application
// gives a file there holds one: a download never lands on a record, nor a record on a download.
std::string outsideDocumentName(std::string_view text);

// The name of the temporary a pending file (Files.h) is written to before it takes `name`:
// "NAME#tmp.PID.N", the process's number and the process's count of them, NAME fitted so that
// the whole fits and its suffix stays whole.
std::string temporaryName(std::string_view name, long pid, unsigned number);
// What the temporary `name` stands for: NAME of "NAME#tmp.PID.N" (fitted when it was long);
// nothing for a name that is no temporary.
std::optional<std::string> temporaryStem(std::string_view name);
// The same for a temporary an earlier version made, "NAME.tmp.PID.N", unmarked: a name from
// outside may have that form, so it is taken for a temporary only beside a file whose name the
// application chose, where it can be nothing else (Files.h, removeCopiesOf).
std::optional<std::string> earlierTemporaryStem(std::string_view name);

}  // namespace base::files
