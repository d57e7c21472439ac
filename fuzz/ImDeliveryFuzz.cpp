// Arbitrary bytes as messages two patients send the doctor through the IM hub, one a line:
// the first byte's low bit picks the sender, the text up to the first tab is the message's
// id, up to the next tab its extension (JSON; anything else arrives as it is), the rest its
// text. The hub delivers or refuses each, and the doctor's client stores what arrives.
// Nothing may crash; an extension nested too deeply is refused before it is copied; the first
// message of an id is the one the doctor keeps, in its sender's conversation, whatever follows,
// its text as sent (bytes that are no UTF-8 as U+FFFD).

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "base/JsonDepth.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "base/Value.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "services/im/MessageBody.h"
#include "services/im/MessageRecord.h"

namespace {

using namespace services::im;

constexpr const char* kDoctor = "did_1";
constexpr const char* kPatients[] = {"uid_1", "uid_2"};

struct Setup {
  std::shared_ptr<LoopbackHub> hub = LoopbackHub::create();
  std::shared_ptr<Client> doctor;

  Setup() {
    fuzz::ScratchHome::path();
    for (const char* name : {kDoctor, kPatients[0], kPatients[1]})
      if (hub->createAccount(name, std::string("pw-") + name)) std::abort();
    doctor = Client::create(hub->connect());
    if (doctor->registerSDK("clinic#doctors", "apns")) std::abort();
    bool done = false;
    doctor->asyncLogin(kDoctor, std::string("pw-") + kDoctor, [&](base::Value, std::optional<Error> error) {
      if (error) std::abort();
      done = true;
    });
    base::RunLoop::main().runPending();
    if (!done) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  static Setup setup;
  // Ids of earlier inputs stay in the store: each input's ids are its own.
  static std::uint64_t round = 0;
  const std::string prefix = std::to_string(++round) + "-";
  std::map<std::string, std::pair<std::string, std::string>> first;  // id: sender, text
  std::string_view rest = fuzz::text(data, size);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (line.empty()) continue;
    MessageRecord message;
    message.from = kPatients[static_cast<unsigned char>(line[0]) & 1];
    message.to = kDoctor;
    line.remove_prefix(1);
    const std::size_t idEnd = std::min(line.find('\t'), line.size());
    message.messageId = prefix + std::string(line.substr(0, idEnd));
    line.remove_prefix(std::min(idEnd + 1, line.size()));
    const std::size_t extEnd = std::min(line.find('\t'), line.size());
    // A peer's own library builds the extension with no limit of depth.
    message.ext = base::Value::parse(line.substr(0, extEnd), nullptr, false);
    if (message.ext.is_discarded()) message.ext = std::string(line.substr(0, extEnd));
    const bool tooDeep = !base::depthWithin(message.ext);
    const std::string text(line.substr(std::min(extEnd + 1, line.size())));
    message.bodies = {MessageBody::makeText(text)};
    const std::string id = message.messageId;
    const std::string from = message.from;
    const auto refused = setup.hub->deliverMessage(std::move(message));
    if (tooDeep) {
      if (!refused) std::abort();
      continue;
    }
    // Bytes that are no UTF-8 arrive as U+FFFD.
    if (!refused && !first.count(id)) first[id] = {from, base::text::sanitizedUtf8(text)};
    base::RunLoop::main().runPending();
  }
  base::RunLoop::main().runPending();
  for (const auto& [id, kept] : first) {
    for (const char* patient : kPatients) {
      auto stored = setup.doctor->conversationForChatter(patient, false)->loadMessage(id);
      if ((patient == kept.first) != (stored != nullptr)) std::abort();
      if (stored && !stored->bodies().empty() && stored->bodies().front().text != kept.second) std::abort();
    }
  }
  return 0;
}
