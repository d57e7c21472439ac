#pragma once
// The unsent post of each kind, kept in the documents folder until it is sent or dropped:
// its text ("aa.txt" real-name, "bb.txt" anonymous; UTF-8) and its pictures ("a.txt",
// "b.txt": a keyed archive of an array of data, each the JPEG at quality 1.0 of one
// picture, in order). Every file operation runs on one serial queue away from the main
// thread, in the order asked, so the draft written as a composer closes is the one the
// next composer reads; the console and the tests wait for them as for requests.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Image;
}

namespace PublishDrafts {

enum class Kind { RealName, Anonymous };
using Images = std::vector<std::shared_ptr<const ui::Image>>;

inline constexpr std::size_t kMostPictures = 9;
inline constexpr double kJpegQuality = 1.0;

struct Draft {
  // Nothing when there is no text file or it holds no UTF-8.
  std::optional<std::string> text;
  Images pictures;
};

// The draft text of a text file's bytes, at most `limit` UTF-16 units cut at a whole
// character; nothing when the bytes are no UTF-8. A last character cut short by a bounded
// read is dropped.
std::optional<std::string> textOf(std::string_view bytes, std::size_t limit);
// The JPEG data of a picture file's bytes: the first nine data items of its array; none when
// the bytes are no archive of an array.
std::vector<std::string> picturesOf(std::string_view archive);
// The picture file's bytes for `jpegs`.
std::optional<std::string> archiveOf(const std::vector<std::string>& jpegs);

// Reads the draft of `kind`, the text cut to `textLimit`, its pictures decoded (those that do
// not decode left out); `done` gets it on the main queue.
void read(Kind kind, std::size_t textLimit, std::function<void(Draft draft)> done);
// Writes both files of `kind`, the pictures encoded there; `done` learns on the main queue
// whether both were kept (a file the device refused leaves the draft in the composer only).
void write(Kind kind, std::string text, Images pictures, std::function<void(bool kept)> done = {});
// Deletes both files of `kind`, or only its pictures.
void remove(Kind kind);
void removePictures(Kind kind);
// Deletes every draft now, once the file operations asked before it have run, with what was set
// aside of them or left half-written (a session's end); whether none of it stays.
bool removeAll();
// The files of `kind`, in the documents folder.
std::string textFileName(Kind kind);
std::string picturesFileName(Kind kind);
// Blocks until every file operation asked so far has run (for tests and benchmarks).
void settle();

}  // namespace PublishDrafts
