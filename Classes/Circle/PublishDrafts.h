#pragma once
// The unsent post of each kind, kept in the documents folder until it is sent or dropped:
// its text ("aa.txt" real-name, "bb.txt" anonymous; UTF-8) and its pictures ("a.txt",
// "b.txt": a keyed archive of an array of data, each the JPEG at quality 1.0 of one
// picture, in order). Every file operation runs on one serial queue away from the main
// thread, in the order asked, so the draft written as a composer closes is the one the
// next composer reads; the console and the tests wait for them as for requests.
// A draft is written as one: what it is to become is kept first ("aa.saving.plist",
// "bb.saving.plist": its text, or none, and the SHA-256 of the picture file it goes with, or none
// for no file), then the picture file, then the text file, then that record goes; a process
// ended on the way leaves the earlier pair, or the picture file the record names beside its
// text, which is read as the later pair.
// Beside them, from the tap of "发表" until the service is known to hold the post, the mark of
// that send ("aa.sent.plist", "bb.sent.plist": a property list of its text, its number of
// pictures, the JPEG data of its pictures, its stage (kept at the tap, or gone out: written again
// before the request leaves) and the id of the newest of the doctor's own posts of the kind as it
// went out), so that a draft whose post the service may hold is never offered again as unsent,
// and what was sent stays the doctor's until the service holds it. An earlier version's mark
// kept neither the pictures, the stage nor the id, and was written as the post went out.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tool/KeptSends.h"
#include "base/Storage.h"

namespace ui {
class Image;
}

namespace PublishDrafts {

enum class Kind { RealName, Anonymous };
using Images = std::vector<std::shared_ptr<const ui::Image>>;

inline constexpr std::size_t kMostPictures = 9;
inline constexpr double kJpegQuality = 1.0;

// What a send of a post took out, as its mark keeps it: what tells it among the doctor's posts.
struct Sent {
  std::string text;
  std::size_t pictures = 0;
  // The newest of his own posts of the kind when the mark was written: its id, "" when he had
  // none; nothing when they could not be read (or an earlier version wrote the mark). Only a
  // post above it in his list can be this send.
  std::optional<std::string> newest;
  // Kept at the tap, its request not left yet (his unsent post), or gone out. An earlier
  // version's mark was written as the post went out.
  KeptSends::Stage stage = KeptSends::Stage::Out;
  friend bool operator==(const Sent&, const Sent&) = default;
};

// A mark as its file keeps it: the send and the JPEG data of its pictures (nothing when an
// earlier version wrote it).
struct Mark {
  Sent sent;
  std::optional<std::vector<std::string>> jpegs;
  friend bool operator==(const Mark&, const Mark&) = default;
};

struct Draft {
  // Nothing when there is no text file or it holds no UTF-8.
  std::optional<std::string> text;
  Images pictures;
  // The mark of a send of the kind whose answer never said whether the service took it;
  // nothing when no such send is marked (or its mark does not read).
  std::optional<Sent> sent;
  // The pictures of that send as its mark keeps them (those that decode); nothing when an
  // earlier version wrote the mark.
  std::optional<Images> sentPictures;

  // Whether it holds what `sent` took out (holds).
  bool isSame(const Sent& other) const;
};

// Whether a post of `text` with `pictures` pictures is what `sent` took out: the same text,
// blanks around it aside, and as many pictures.
bool holds(std::string_view text, std::size_t pictures, const Sent& sent);

// The draft text of a text file's bytes, at most `limit` UTF-16 units cut at a whole
// character; nothing when the bytes are no UTF-8. A last character cut short by a bounded
// read is dropped.
std::optional<std::string> textOf(std::string_view bytes, std::size_t limit);
// The JPEG data of a picture file's bytes: the first nine data items of its array; none when
// the bytes are no archive of an array.
std::vector<std::string> picturesOf(std::string_view archive);
// The picture file's bytes for `jpegs`.
std::optional<std::string> archiveOf(const std::vector<std::string>& jpegs);

// Reads the draft of `kind` (the later pair where a write of it was cut short past its picture
// file), the text cut to `textLimit`, its pictures and its mark's decoded (those that do not
// decode left out); `done` gets it on the main queue. It writes nothing.
void read(Kind kind, std::size_t textLimit, std::function<void(Draft draft)> done);
// Writes the draft of `kind` as one, the pictures encoded there; `done` learns on the main queue
// what of the storage refused the write that failed, nothing when it was kept (one the device
// refused leaves the earlier draft, and this one in the composer only). A mark of a send that
// holds other words or pictures goes: the draft kept after it is the doctor's newer text.
void write(Kind kind, std::string text, Images pictures,
           std::function<void(std::optional<base::storage::WriteFault> refused)> done = {});
// Deletes the draft of `kind` as one and then the mark of its send, or only its pictures.
void remove(Kind kind);
void removePictures(Kind kind);
// Keeps, whole, the mark that a send of `kind` goes out with `sent` and `pictures` (replacing
// any earlier one), after the file operations asked before it; `done` learns on the main queue
// what of the storage refused it, nothing when it is kept (a send whose mark the device refused
// does not leave).
void markSent(Kind kind, Sent sent, Images pictures,
              std::function<void(std::optional<base::storage::WriteFault> refused)> done);
// Deletes the mark of `kind`: the service said it did not take the post.
void unmarkSent(Kind kind);
// Deletes every draft now, once the file operations asked before it have run, with what was set
// aside of them or left half-written (a session's end); whether none of it stays.
bool removeAll();
// The files of `kind`, in the documents folder.
std::string textFileName(Kind kind);
std::string picturesFileName(Kind kind);
std::string sentFileName(Kind kind);
std::string savingFileName(Kind kind);
// Every file that makes the draft of `kind`: its text, its pictures, the record of a write of
// them on its way and the mark of its send. What moves or removes a draft takes all of them.
std::vector<std::string> fileNames(Kind kind);
// The mark's file bytes, and back; nothing when the bytes are no such mark.
std::optional<std::string> markOf(const Mark& mark);
std::optional<Mark> markFrom(std::string_view bytes);
// Blocks until every file operation asked so far has run (for tests and benchmarks).
void settle();

}  // namespace PublishDrafts
