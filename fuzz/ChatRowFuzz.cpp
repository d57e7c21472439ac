// Arbitrary bytes as a message from another user as the chat shows it: the text before the
// first line break is the stored bodies (JSON), the rest the extension (JSON), the first
// byte's low bit says whether the doctor sent it. The row's model, the shared-link card's
// payload and the links of its text are read, and the row's height worked out. Nothing may
// crash; a row is at least 58 high and finite; links lie inside the text, in order.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "Messaging/ChatRows.h"
#include "Messaging/EMChatViewCell.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessageModelManager.h"
#include "base/LinkDetector.h"
#include "base/Text.h"
#include "services/im/Message.h"
#include "services/im/MessageRecord.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string_view input = fuzz::text(data, size);
  const std::size_t cut = input.find('\n');
  services::im::MessageRecord record;
  record.messageId = "fuzz";
  const bool own = size > 0 && (data[0] & 1);
  record.from = own ? "did_1" : "uid_2";
  record.to = own ? "uid_2" : "did_1";
  record.conversationChatter = "uid_2";
  record.bodies = services::im::MessageRecord::bodiesFromJson(input.substr(0, cut));
  if (cut != std::string_view::npos) record.ext = services::im::MessageRecord::extFromJson(input.substr(cut + 1));
  auto message = services::im::Message::create(record);

  // No client: the played flag is not written anywhere.
  auto model = MessageModelManager::modelWithMessage(message, nullptr);
  const double height = EMChatViewCell::heightForMessageModel(*model);
  if (!std::isfinite(height) || height < 58) std::abort();
  const auto payload = MessageExtension::sharePayload(message->ext());
  (void)payload;
  std::size_t end = 0;
  const std::size_t length = base::text::utf16Length(model->content);
  for (const auto& link : base::links::find(model->content)) {
    if (link.range.location < end || link.range.end() > length || link.url.empty()) std::abort();
    end = link.range.end();
  }
  auto rows = ChatRows::formatMessages({message}, {}, {nullptr, base::Date::now()});
  if (rows.rows.empty() || rows.rows.back().message != message || !(rows.rows.back().height > 0)) std::abort();
  return 0;
}
