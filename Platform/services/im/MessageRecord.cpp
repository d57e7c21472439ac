#include "services/im/MessageRecord.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "base/Text.h"
#include "services/im/StoredPaths.h"

namespace services::im {

namespace {

// A peer's library may send bytes that are no UTF-8: they are kept as U+FFFD, so the
// message is stored, shown and written out as every other text is.
void keepAsUtf8(std::string& text) {
  if (!base::text::isUtf8(text)) text = base::text::sanitizedUtf8(text);
}

// Every text of an extension, names of entries included, kept as UTF-8 as above. Walked
// without recursion; an object is rebuilt, in its order, only when one of its names needs it.
void keepAsUtf8(base::Value& ext) {
  std::vector<base::Value*> pending{&ext};
  while (!pending.empty()) {
    base::Value& value = *pending.back();
    pending.pop_back();
    if (value.is_string()) {
      keepAsUtf8(value.get_ref<std::string&>());
    } else if (value.is_array()) {
      for (auto& item : value) pending.push_back(&item);
    } else if (value.is_object()) {
      const auto& members = value.get_ref<const base::Value::object_t&>();
      if (!std::all_of(members.begin(), members.end(), [](const auto& m) { return base::text::isUtf8(m.first); })) {
        base::Value named = base::Value::object();
        for (auto& [name, member] : value.items()) named.emplace(base::text::sanitizedUtf8(name), std::move(member));
        value = std::move(named);
      }
      for (auto& member : value) pending.push_back(&member);
    }
  }
}

// The four hex digits at `at` as a number; none where there are not four.
std::optional<unsigned> hexUnit(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    unit = unit * 16 + static_cast<unsigned>(digit);
  }
  return unit;
}

// A stored JSON text as JSON reads it, where another writer left in its texts what JSON
// refuses: bytes that are no UTF-8 (overlong forms, FF FE, CESU-8 surrogates), a raw NUL and a
// \u escape of half a surrogate pair become U+FFFD; other raw control characters are escaped.
std::string readableJson(std::string_view json) {
  const std::string text = base::text::sanitizedUtf8(json);
  std::string out;
  out.reserve(text.size() + 8);
  bool inText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!inText || c == '"') {
      inText = inText != (c == '"');
      out += static_cast<char>(c);
    } else if (c == '\\') {
      const bool unitEscape = i + 1 < text.size() && text[i + 1] == 'u';
      const auto unit = unitEscape ? hexUnit(text, i + 2) : std::nullopt;
      if (unit && *unit >= 0xD800 && *unit <= 0xDFFF) {
        const bool pairs = *unit <= 0xDBFF && i + 12 <= text.size() && text[i + 6] == '\\' && text[i + 7] == 'u' &&
                           hexUnit(text, i + 8).value_or(0) >= 0xDC00 && hexUnit(text, i + 8).value_or(0) <= 0xDFFF;
        out += pairs ? text.substr(i, 12) : std::string("\\ufffd");
        i += pairs ? 11 : 5;
      } else {
        // Any other escape goes with the character it escapes.
        out += static_cast<char>(c);
        if (i + 1 < text.size()) out += text[++i];
      }
    } else if (c == 0) {
      out += "\xEF\xBF\xBD";
    } else if (c < 0x20) {
      out += base::text::format("\\u%04x", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A stored JSON text read as it stands, or else as readableJson makes it.
base::Value parseStored(std::string_view json) {
  base::Value value = base::parseJson(json);
  return value.is_discarded() ? base::parseJson(readableJson(json)) : value;
}

}  // namespace

std::string MessageRecord::newMessageId() {
  static const std::uint64_t device = std::random_device{}() * 0x100000000ULL + std::random_device{}();
  static std::atomic<std::uint64_t> counter{0};
  auto ms = static_cast<long long>(base::Clock::current().wallNow() * 1000);
  char id[64];
  std::snprintf(id, sizeof id, "%lld-%016llx-%llu", ms, static_cast<unsigned long long>(device),
                static_cast<unsigned long long>(++counter));
  return id;
}

MessageRecord MessageRecord::forWire() const& { return MessageRecord(*this).forWire(); }

MessageRecord MessageRecord::forWire() && {
  MessageRecord wire;
  wire.messageId = std::move(messageId);
  wire.from = std::move(from);
  wire.to = std::move(to);
  wire.timestamp = timestamp;
  wire.isGroup = isGroup;
  wire.ext = std::move(ext);
  wire.bodies = std::move(bodies);
  for (MessageBody& body : wire.bodies) {
    body.localPath.clear();
    body.thumbnailLocalPath.clear();
    body.attachmentStatus = DownloadStatus::Pending;
    body.thumbnailStatus = DownloadStatus::Pending;
  }
  return wire;
}

MessageRecord MessageRecord::received(MessageRecord wire, std::int64_t receivedAt) {
  MessageRecord record = std::move(wire).forWire();
  record.timestamp = readableTimestamp(record.timestamp, receivedAt);
  // Some senders' libraries write the extension as JSON text: it is read as the dictionary
  // it holds, as replies are, so the names and avatars it carries still reach the rows.
  // Anything else that is no dictionary is no extension.
  if (record.ext.is_string()) {
    std::string text = std::move(record.ext.get_ref<std::string&>());
    keepAsUtf8(text);
    record.ext = base::parseJson(text);
  }
  if (!record.ext.is_object()) record.ext = base::Value();
  keepAsUtf8(record.ext);
  for (auto& body : record.bodies) {
    for (std::string* text : {&body.text, &body.action, &body.displayName, &body.remotePath,
                              &body.thumbnailRemotePath, &body.address})
      keepAsUtf8(*text);
  }
  record.conversationChatter = record.isGroup ? record.to : record.from;
  record.groupSenderName = record.isGroup ? record.from : std::string();
  record.deliveryState = DeliveryState::Delivered;
  return record;
}

std::string MessageRecord::bodiesJson(const std::vector<MessageBody>& bodies) {
  base::Value list = base::Value::array();
  for (const auto& body : bodies) {
    if (body.localPath.empty() && body.thumbnailLocalPath.empty()) {
      list.push_back(body.toValue());
      continue;
    }
    MessageBody stored = body;
    for (std::string* path : {&stored.localPath, &stored.thumbnailLocalPath}) *path = storedPaths::relative(*path);
    list.push_back(stored.toValue());
  }
  // A text that is no UTF-8 (an extension's, say) is written with U+FFFD rather than refused.
  return list.dump(-1, ' ', false, base::Value::error_handler_t::replace);
}

std::vector<MessageBody> MessageRecord::bodiesFromJson(std::string_view json) {
  std::vector<MessageBody> bodies;
  base::Value list = parseStored(json);
  if (!list.is_array()) return bodies;
  for (const auto& value : list) {
    auto body = MessageBody::fromValue(value);
    if (!body) continue;
    for (std::string* path : {&body->localPath, &body->thumbnailLocalPath}) *path = storedPaths::absolute(*path);
    bodies.push_back(std::move(*body));
  }
  return bodies;
}

std::string MessageRecord::extJson(const base::Value& ext) {
  return ext.is_object() ? ext.dump(-1, ' ', false, base::Value::error_handler_t::replace) : std::string();
}

base::Value MessageRecord::extFromJson(std::string_view json) {
  base::Value ext = parseStored(json);
  return ext.is_object() ? ext : base::Value();
}

}  // namespace services::im
