#include "Circle/PublishDrafts.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "Tool/JpegEncoding.h"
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

}  // namespace

std::string textFileName(Kind kind) { return kind == Kind::RealName ? "aa.txt" : "bb.txt"; }
std::string picturesFileName(Kind kind) { return kind == Kind::RealName ? "a.txt" : "b.txt"; }
std::string sentFileName(Kind kind) { return kind == Kind::RealName ? "aa.sent.plist" : "bb.sent.plist"; }
std::vector<std::string> files(Kind kind) { return {textFileName(kind), picturesFileName(kind), sentFileName(kind)}; }

bool holds(std::string_view text, std::size_t pictures, const Sent& sent) {
  return pictures == sent.pictures && base::text::trimmingBlank(text) == base::text::trimmingBlank(sent.text);
}

bool Draft::isSame(const Sent& other) const { return holds(text.value_or(std::string()), pictures.size(), other); }

std::optional<std::string> markOf(const Sent& sent) {
  return base::binaryPropertyList({{"text", sent.text}, {"pictures", static_cast<std::int64_t>(sent.pictures)}});
}

std::optional<Sent> sentOf(std::string_view mark) {
  const std::optional<base::Value> root = base::propertyListFromBytes(mark);
  if (!root || !root->is_object()) return std::nullopt;
  const base::Value& text = base::member(*root, "text");
  const auto pictures = base::checkedNumber<std::size_t>(base::member(*root, "pictures"), base::NumberReading::Integer);
  if (!text.is_string() || !pictures) return std::nullopt;
  return Sent{text.get<std::string>(), *pictures};
}

std::optional<std::string> textOf(std::string_view bytes, std::size_t limit) {
  bytes.remove_suffix(unfinishedTail(bytes));
  if (!base::text::isUtf8(bytes)) return std::nullopt;
  return base::text::truncatedToUtf16Length(bytes, limit);
}

std::vector<std::string> picturesOf(std::string_view archive) {
  std::vector<std::string> jpegs;
  const base::Bytes bytes(archive.begin(), archive.end());
  const std::optional<base::Value> root = base::KeyedArchiver::unarchiveValueWithData(bytes);
  if (!root || !root->is_array()) return jpegs;
  for (const base::Value& item : *root) {
    if (jpegs.size() == kMostPictures) {
      base::logWarning() << "circle draft: " << root->size() << " items kept, the first " << kMostPictures << " read";
      break;
    }
    if (!base::isData(item)) continue;
    const auto& data = item.get_binary();
    jpegs.emplace_back(reinterpret_cast<const char*>(data.data()), data.size());
  }
  return jpegs;
}

std::optional<std::string> archiveOf(const std::vector<std::string>& jpegs) {
  base::Value list = base::Value::array();
  for (const std::string& jpeg : jpegs) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    list.push_back(base::dataValue(base::Bytes(first, first + jpeg.size())));
  }
  const std::optional<base::Bytes> archive = base::KeyedArchiver::archivedDataWithRootObject(list);
  if (!archive) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(archive->data()), archive->size());
}

void read(Kind kind, std::size_t textLimit, std::function<void(Draft draft)> done) {
  onFiles([textFile = inDocuments(textFileName(kind)), picturesFile = inDocuments(picturesFileName(kind)),
           sentFile = inDocuments(sentFileName(kind)), textLimit,
           done = std::move(done)]() mutable -> std::function<void()> {
    Draft draft;
    // A text longer than the limit is never read whole.
    if (auto bytes = base::files::read(textFile, textLimit * kBytesPerUnit + kBytesPerUnit))
      draft.text = textOf(*bytes, textLimit);
    if (auto archive = base::files::read(picturesFile, base::files::SizeCap::Record))
      for (const std::string& jpeg : picturesOf(*archive))
        if (auto picture = ui::Image::withData(jpeg); picture && !picture->isEmpty())
          draft.pictures.push_back(std::move(picture));
    if (auto mark = base::files::read(sentFile, base::files::SizeCap::Record)) draft.sent = sentOf(*mark);
    if (!done) return {};
    return [draft = std::move(draft), done = std::move(done)]() mutable { done(std::move(draft)); };
  });
}

void write(Kind kind, std::string text, Images pictures, std::function<void(bool kept)> done) {
  onFiles([textFile = inDocuments(textFileName(kind)), picturesFile = inDocuments(picturesFileName(kind)),
           text = std::move(text), pictures = std::move(pictures),
           done = std::move(done)]() mutable -> std::function<void()> {
    std::vector<std::string> jpegs = JpegEncoding::encode(pictures, kJpegQuality);
    std::erase_if(jpegs, [](const std::string& jpeg) { return jpeg.empty(); });
    bool kept = base::files::writeAtomically(textFile, text);
    if (!kept) base::logError() << "circle draft: the text was not written";
    const std::optional<std::string> archive = archiveOf(jpegs);
    if (!archive || !base::files::writeAtomically(picturesFile, *archive)) {
      base::logError() << "circle draft: the pictures were not written";
      kept = false;
    }
    if (!done) return {};
    return [kept, done = std::move(done)] { done(kept); };
  });
}

void remove(Kind kind) {
  onFiles([textFile = inDocuments(textFileName(kind)), picturesFile = inDocuments(picturesFileName(kind)),
           sentFile = inDocuments(sentFileName(kind))]() -> std::function<void()> {
    // The mark goes last: a draft the process ended beside is still one whose post may be held.
    if (base::files::remove(textFile) && base::files::remove(picturesFile)) base::files::remove(sentFile);
    return {};
  });
}

void markSent(Kind kind, Sent sent, std::function<void(std::optional<base::storage::WriteFault> refused)> done) {
  onFiles([sentFile = inDocuments(sentFileName(kind)), sent = std::move(sent),
           done = std::move(done)]() mutable -> std::function<void()> {
    std::optional<base::storage::WriteFault> refused;
    const std::optional<std::string> mark = markOf(sent);
    if (!mark || !base::files::writeAtomically(sentFile, *mark)) {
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
  onFiles([picturesFile = inDocuments(picturesFileName(kind))]() -> std::function<void()> {
    base::files::remove(picturesFile);
    return {};
  });
}

bool removeAll() {
  // After whatever is queued: a draft written just before must not come back behind it.
  settle();
  base::FirstFailure gone;
  for (const auto kind : {Kind::RealName, Kind::Anonymous})
    for (const auto& name : files(kind)) {
      const auto file = inDocuments(name);
      gone.note(base::files::remove(file) && base::files::removeCopiesOf(file));
    }
  return gone.answer();
}

void settle() { fileQueue().sync(); }

}  // namespace PublishDrafts
