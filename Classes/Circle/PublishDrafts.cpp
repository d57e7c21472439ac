#include "Circle/PublishDrafts.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "Account/DoctorInfo.h"
#include "Tool/JpegEncoding.h"
#include "Tool/KeptForDoctor.h"
#include "base/Activity.h"
#include "base/CheckedNumber.h"
#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/FirstFailure.h"
#include "base/KeyedArchiver.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/ReadLimits.h"
#include "base/Text.h"
#include "net/Digest.h"
#include "ui/Image.h"

namespace PublishDrafts {

namespace {

// A UTF-16 unit takes at most three UTF-8 bytes (a pair of them four).
constexpr std::size_t kBytesPerUnit = 3;

base::SerialQueue& fileQueue() {
  static base::SerialQueue queue("circle.drafts");
  return queue;
}

std::filesystem::path inDocuments(const std::string& name) { return base::paths::documents() / name; }

// Runs `job` on the file queue, then what it answers (if anything) on the main queue; the work
// counts as under way until it is back there.
void onFiles(std::function<std::function<void()>()> job) {
  auto activity = base::activity::begin();
  fileQueue().async([job = std::move(job), activity]() mutable {
    std::function<void()> then = job();
    base::dispatch::async(base::dispatch::mainQueue(),
                          [then = std::move(then), activity = std::move(activity)]() mutable {
                            auto finished = std::move(activity);
                            if (then) then();
                          });
  });
}

// The doctor signed in, whose the files at their own names become with his first write of them;
// read as the write is asked, on the main queue.
std::string writer() { return DoctorInfo::doctorInfo().pid; }

// Names `pid` the owner of the files at their own names (KeptForDoctor::own); 0 when he is,
// else the error that stopped it: nothing of his is written there then.
int own(const std::string& pid) {
  if (KeptForDoctor::own(pid)) return 0;
  const int error = errno != 0 ? errno : EIO;
  base::logError() << "circle draft: whose the drafts are could not be kept; nothing is written";
  return error;
}

// How many bytes at the end of `bytes` begin a character they do not finish.
std::size_t unfinishedTail(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// The data items of a list, the first nine.
std::vector<std::string> dataIn(const base::Value& list) {
  std::vector<std::string> out;
  for (const base::Value& item : list) {
    if (out.size() == kMostPictures) {
      base::logWarning() << "circle draft: " << list.size() << " items kept, the first " << kMostPictures << " read";
      break;
    }
    if (!base::isData(item)) continue;
    const auto& data = item.get_binary();
    out.emplace_back(reinterpret_cast<const char*>(data.data()), data.size());
  }
  return out;
}

base::Value dataList(const std::vector<std::string>& jpegs) {
  base::Value list = base::Value::array();
  for (const std::string& jpeg : jpegs) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    list.push_back(base::dataValue(base::Bytes(first, first + jpeg.size())));
  }
  return list;
}

// The pictures as JPEG, those that could not be encoded left out.
std::vector<std::string> encoded(const Images& pictures) {
  std::vector<std::string> jpegs = JpegEncoding::encode(pictures, kJpegQuality);
  std::erase_if(jpegs, [](const std::string& jpeg) { return jpeg.empty(); });
  return jpegs;
}

Images decoded(const std::vector<std::string>& jpegs) {
  Images pictures;
  for (const std::string& jpeg : jpegs)
    if (auto picture = ui::Image::withData(jpeg); picture && !picture->isEmpty()) pictures.push_back(std::move(picture));
  return pictures;
}

struct Files {
  std::filesystem::path text, pictures, saving, sent;
};

Files filesOf(Kind kind) {
  return {inDocuments(textFileName(kind)), inDocuments(picturesFileName(kind)), inDocuments(savingFileName(kind)),
          inDocuments(sentFileName(kind))};
}

// The record of a draft on its way to its files: its text (none: no text file) and the digest
// of the picture file it goes with ("": no picture file).
struct Saving {
  std::optional<std::string> text;
  std::string pictures;

  // Whether the picture file that stands (its bytes; none when there is none) is the one it
  // goes with: then the draft is this one, whatever the text file holds yet.
  bool names(const std::optional<std::string>& archive) const {
    return pictures == (archive ? net::sha256Hex(*archive) : std::string());
  }
};

std::optional<Saving> savingIn(const std::filesystem::path& file) {
  const auto bytes = base::files::read(file, base::files::SizeCap::Record);
  const std::optional<base::Value> root = bytes ? base::propertyListFromBytes(*bytes) : std::nullopt;
  if (!root || !root->is_object()) return std::nullopt;
  const base::Value& text = base::member(*root, "text");
  const base::Value& pictures = base::member(*root, "pictures");
  if (!(text.is_null() || text.is_string()) || !pictures.is_string()) return std::nullopt;
  return Saving{text.is_string() ? std::optional<std::string>(text.get<std::string>()) : std::nullopt,
                pictures.get<std::string>()};
}

// Gives the text file what a write cut short past its picture file was to leave there, and drops
// the record of one cut short before it; whether no record stands any more.
bool settleSaving(const Files& files) {
  const std::optional<Saving> saving = savingIn(files.saving);
  if (saving && saving->names(base::files::read(files.pictures, base::files::SizeCap::Record))) {
    const bool done = saving->text ? base::files::writeAtomically(files.text, *saving->text)
                                   : base::files::remove(files.text);
    if (!done) return false;
  }
  return base::files::remove(files.saving);
}

// Makes the draft `text` with the picture file `archive` (none of either: no draft) last as one:
// the record of what it is to become first, then the picture file, then the text. 0 when all are
// kept, else the error of the write that failed: the earlier draft stands then, or, past the
// picture file, this one as the record holds it.
int save(const Files& files, const std::optional<std::string>& text, const std::optional<std::string>& archive) {
  base::Value record = {{"pictures", archive ? net::sha256Hex(*archive) : std::string()}};
  if (text) record["text"] = *text;
  const std::optional<std::string> bytes = base::binaryPropertyList(record);
  if (!bytes) return EIO;
  base::FirstFailure failed;
  if (!failed.note(base::files::writeAtomically(files.saving, *bytes))) return failed.error();
  if (!failed.note(archive ? base::files::writeAtomically(files.pictures, *archive) : base::files::remove(files.pictures))) {
    // The earlier draft stands whole: a record that names another picture file reads as none.
    base::files::remove(files.saving);
    return failed.error();
  }
  // The record's draft it is from here on; the text file takes it, and the record goes.
  if (!failed.note(text ? base::files::writeAtomically(files.text, *text) : base::files::remove(files.text)))
    return failed.error();
  base::files::remove(files.saving);
  return 0;
}

}  // namespace

std::string textFileName(Kind kind) { return kind == Kind::RealName ? "aa.txt" : "bb.txt"; }
std::string picturesFileName(Kind kind) { return kind == Kind::RealName ? "a.txt" : "b.txt"; }
std::string sentFileName(Kind kind) { return kind == Kind::RealName ? "aa.sent.plist" : "bb.sent.plist"; }
std::string savingFileName(Kind kind) { return kind == Kind::RealName ? "aa.saving.plist" : "bb.saving.plist"; }

std::vector<std::string> fileNames(Kind kind) {
  return {textFileName(kind), picturesFileName(kind), savingFileName(kind), sentFileName(kind)};
}

bool holds(std::string_view text, std::size_t pictures, const Sent& sent) {
  return pictures == sent.pictures && base::text::trimmingBlank(text) == base::text::trimmingBlank(sent.text);
}

bool Draft::isSame(const Sent& other) const { return holds(text.value_or(std::string()), pictures.size(), other); }

std::optional<std::string> markOf(const Mark& mark) {
  base::Value root = {{"text", mark.sent.text}, {"pictures", static_cast<std::int64_t>(mark.sent.pictures)}};
  if (mark.sent.newest) root["newest"] = *mark.sent.newest;
  if (mark.sent.stage == KeptSends::Stage::Kept) root["stage"] = "kept";
  if (mark.jpegs) root["images"] = dataList(*mark.jpegs);
  return base::binaryPropertyList(root);
}

std::optional<Mark> markFrom(std::string_view bytes) {
  const std::optional<base::Value> root = base::propertyListFromBytes(bytes);
  if (!root || !root->is_object()) return std::nullopt;
  const base::Value& text = base::member(*root, "text");
  const auto pictures = base::checkedNumber<std::size_t>(base::member(*root, "pictures"), base::NumberReading::Integer);
  const base::Value& newest = base::member(*root, "newest");
  const base::Value& images = base::member(*root, "images");
  if (!text.is_string() || !pictures || !(newest.is_null() || newest.is_string()) ||
      !(images.is_null() || images.is_array()))
    return std::nullopt;
  Mark mark{{text.get<std::string>(), *pictures, std::nullopt}, std::nullopt};
  if (newest.is_string()) mark.sent.newest = newest.get<std::string>();
  if (base::member(*root, "stage") == base::Value("kept")) mark.sent.stage = KeptSends::Stage::Kept;
  if (images.is_array()) mark.jpegs = dataIn(images);
  return mark;
}

std::optional<std::string> textOf(std::string_view bytes, std::size_t limit) {
  bytes.remove_suffix(unfinishedTail(bytes));
  if (!base::text::isUtf8(bytes)) return std::nullopt;
  return base::text::truncatedToUtf16Length(bytes, limit);
}

std::vector<std::string> picturesOf(std::string_view archive) {
  const base::Bytes bytes(archive.begin(), archive.end());
  const std::optional<base::Value> root = base::KeyedArchiver::unarchiveValueWithData(bytes);
  if (!root || !root->is_array()) return {};
  return dataIn(*root);
}

std::optional<std::string> archiveOf(const std::vector<std::string>& jpegs) {
  const std::optional<base::Bytes> archive = base::KeyedArchiver::archivedDataWithRootObject(dataList(jpegs));
  if (!archive) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(archive->data()), archive->size());
}

void read(Kind kind, std::size_t textLimit, std::function<void(Draft draft)> done) {
  onFiles([files = filesOf(kind), textLimit, done = std::move(done)]() mutable -> std::function<void()> {
    Draft draft;
    const std::optional<std::string> archive = base::files::read(files.pictures, base::files::SizeCap::Record);
    if (const std::optional<Saving> saving = savingIn(files.saving); saving && saving->names(archive)) {
      if (saving->text) draft.text = textOf(*saving->text, textLimit);
    } else if (auto bytes = base::files::read(files.text, textLimit * kBytesPerUnit + kBytesPerUnit)) {
      // A text longer than the limit is never read whole.
      draft.text = textOf(*bytes, textLimit);
    }
    if (archive) draft.pictures = decoded(picturesOf(*archive));
    if (auto bytes = base::files::read(files.sent, base::files::SizeCap::Record))
      if (std::optional<Mark> mark = markFrom(*bytes)) {
        draft.sent = std::move(mark->sent);
        if (mark->jpegs) draft.sentPictures = decoded(*mark->jpegs);
      }
    if (!done) return {};
    return [draft = std::move(draft), done = std::move(done)]() mutable { done(std::move(draft)); };
  });
}

void write(Kind kind, std::string text, Images pictures,
           std::function<void(std::optional<base::storage::WriteFault> refused)> done) {
  onFiles([files = filesOf(kind), text = std::move(text), pictures = std::move(pictures), done = std::move(done),
           pid = writer()]() mutable -> std::function<void()> {
    const std::optional<std::string> archive = archiveOf(encoded(pictures));
    int failure = own(pid);
    if (failure == 0) failure = archive ? save(files, text, *archive) : EIO;
    const bool kept = failure == 0;
    if (!kept) base::logError() << "circle draft: not written";
    // The draft kept is the doctor's newer text: the mark of a send of other words or pictures
    // goes, or its text would be offered over the draft.
    if (kept)
      if (auto bytes = base::files::read(files.sent, base::files::SizeCap::Record))
        if (const std::optional<Mark> mark = markFrom(*bytes); mark && !holds(text, pictures.size(), mark->sent))
          base::files::remove(files.sent);
    if (!done) return {};
    std::optional<base::storage::WriteFault> refused;
    if (!kept) refused = base::storage::writeFaultOf(failure);
    return [refused, done = std::move(done)] { done(refused); };
  });
}

void remove(Kind kind) {
  onFiles([files = filesOf(kind)]() -> std::function<void()> {
    // With no room for the record, the files go all the same, the pictures first.
    const bool gone = save(files, std::nullopt, std::nullopt) == 0 ||
                      (base::files::remove(files.pictures) && base::files::remove(files.text) &&
                       base::files::remove(files.saving));
    // The mark goes last: a draft the process ended beside is still one whose post may be held.
    if (gone) base::files::remove(files.sent);
    return {};
  });
}

void markSent(Kind kind, Sent sent, Images pictures,
              std::function<void(std::optional<base::storage::WriteFault> refused)> done) {
  onFiles([sentFile = inDocuments(sentFileName(kind)), sent = std::move(sent), pictures = std::move(pictures),
           done = std::move(done), pid = writer()]() mutable -> std::function<void()> {
    std::optional<base::storage::WriteFault> refused;
    const std::optional<std::string> mark = markOf({std::move(sent), encoded(pictures)});
    if (const int unowned = own(pid)) {
      refused = base::storage::writeFaultOf(unowned);
    } else if (!mark || !base::files::writeAtomically(sentFile, *mark)) {
      refused = base::storage::writeFaultOf(mark ? errno : EIO);
      base::logError() << "circle draft: the mark of a post on its way was not written";
    }
    if (!done) return {};
    return [refused, done = std::move(done)] { done(refused); };
  });
}

void unmarkSent(Kind kind) {
  onFiles([sentFile = inDocuments(sentFileName(kind))]() -> std::function<void()> {
    base::files::remove(sentFile);
    return {};
  });
}

void removePictures(Kind kind) {
  onFiles([files = filesOf(kind)]() -> std::function<void()> {
    // A write cut short is finished first: its text must not be read beside no picture file.
    if (settleSaving(files)) base::files::remove(files.pictures);
    return {};
  });
}

bool removeAll() {
  // After whatever is queued: a draft written just before must not come back behind it.
  settle();
  base::FirstFailure gone;
  for (const auto kind : {Kind::RealName, Kind::Anonymous})
    for (const std::string& name : fileNames(kind)) {
      const auto file = inDocuments(name);
      gone.note(base::files::remove(file) && base::files::removeCopiesOf(file));
    }
  return gone.answer();
}

void settle() { fileQueue().sync(); }

}  // namespace PublishDrafts
