// Arbitrary bytes as IM message data: as one body (MessageBody::fromValue) and as a row of
// the local store, whose bodies and extension columns are JSON texts read back into a
// message. Nothing may crash; a body read must go back to its value and read the same; a
// stored row must read as a message of that id whose bodies are all of known kinds, and
// read the same when a conversation list reads it (its stored texts read when asked).

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "base/Value.h"
#include "db/Database.h"
#include "services/im/Message.h"
#include "services/im/MessageBody.h"
#include "services/im/Store.h"

namespace {

using services::im::MessageBody;

void body(const base::Value& value) {
  auto read = MessageBody::fromValue(value);
  if (!read) return;
  auto again = MessageBody::fromValue(read->toValue());
  if (!again) std::abort();
  // Only what toValue keeps for the body's kind comes back.
  if (again->toValue() != read->toValue()) std::abort();
}

struct StoreUnderTest {
  std::shared_ptr<services::im::Store> store;
  std::shared_ptr<db::Database> raw;
};

StoreUnderTest& storeUnderTest() {
  static StoreUnderTest under = [] {
    fuzz::ScratchHome::path();
    StoreUnderTest made;
    made.store = services::im::Store::open("did_fuzz");
    made.raw = db::Database::openAtPath(services::im::Store::folderFor("did_fuzz") / "im.sqlite");
    if (!made.store || !made.raw || !made.store->addConversation("did_peer", false)) std::abort();
    return made;
  }();
  return under;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string_view bytes = fuzz::text(data, size);
  const base::Value value = base::parseJson(bytes);
  if (!value.is_discarded()) {
    body(value);
    if (value.is_array())
      for (const auto& item : value) body(item);
  }

  // The bytes split at the first newline into the bodies and the extension columns; the
  // numbers come from the first bytes, the delivery state beyond its range included.
  auto& under = storeUnderTest();
  const auto cut = bytes.find('\n');
  const std::string bodies(bytes.substr(0, cut));
  const std::string ext(cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1));
  const std::int64_t number = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
  if (!under.raw->execute("INSERT OR REPLACE INTO messages (id, chatter, sender, receiver, timestamp, is_group, "
                          "group_sender, is_read, is_played, delivery, bodies, ext) "
                          "VALUES ('m1', 'did_peer', 'did_peer', 'did_fuzz', ?, ?, '', ?, ?, ?, ?, ?)",
                          {base::Value(number * 1000003), base::Value(number & 1), base::Value(number & 2),
                           base::Value(number & 4), base::Value(number), base::Value(bodies), base::Value(ext)}))
    return 0;
  auto message = under.store->message("m1");
  if (!message || message->messageId != "m1") std::abort();
  for (const auto& b : message->bodies)
    if (!MessageBody::fromValue(b.toValue())) std::abort();
  if (!message->ext.is_null() && !message->ext.is_object()) std::abort();

  auto listed = under.store->storedConversationSummaries();
  if (listed.size() != 1 || !listed[0].latestMessage) std::abort();
  auto& stored = *listed[0].latestMessage;
  auto lazy = services::im::Message::create(std::move(stored.record), std::move(stored.bodies), std::move(stored.ext));
  if (lazy->record() != *message) std::abort();
  return 0;
}
