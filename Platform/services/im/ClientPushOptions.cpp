#include "services/im/Client.h"

#include <utility>

#include "services/im/ClientInternal.h"
#include "services/im/Store.h"
#include "services/im/Transport.h"

namespace services::im {

PushOptions Client::pushOptions() {
  auto store = currentStore();
  PushOptions options = store ? store->pushOptions() : PushOptions{};
  if (options.noDisturbStatus == NoDisturbStatus::AllDay) {
    options.noDisturbStartHour = 0;
    options.noDisturbEndHour = 24;
  }
  return options;
}

void Client::asyncUpdatePushOptions(const PushOptions& options, Done completion) {
  auto hourOk = [](int h) { return h >= 0 && h <= 24; };
  if (!hourOk(options.noDisturbStartHour) || !hourOk(options.noDisturbEndHour)) {
    return complete(std::move(completion), makeError(Error::Code::InvalidArgument, "hours run from 0 to 24"));
  }
  std::optional<Error> unopened;
  auto store = storeToWrite(unopened, "the push options cannot be stored now");
  if (!store) return complete(std::move(completion), std::move(unopened));
  uploadPushOptions(store, options, store->ignoredGroupIds(), std::move(completion));
}

std::vector<std::string> Client::ignoredGroupIds() {
  auto store = currentStore();
  return store ? store->ignoredGroupIds() : std::vector<std::string>{};
}

void Client::asyncIgnoreGroupPushNotification(const std::string& groupId, bool ignore, Done completion) {
  std::optional<Error> unopened;
  auto store = storeToWrite(unopened, "the push options cannot be stored now");
  if (!store) return complete(std::move(completion), std::move(unopened));
  auto ignored = store->ignoredGroupIds();
  std::erase(ignored, groupId);
  if (ignore) ignored.push_back(groupId);
  uploadPushOptions(store, store->pushOptions(), std::move(ignored), std::move(completion));
}

// The store keeps the options and the ignored groups before the service hears of them, so the
// service never holds what the phone does not: options the store cannot keep are not sent, and
// fail with StoreFailure, whose `storage` says what of the phone's storage; a caller that asked
// for no completion hears nothing, so the client tells that failure itself, as any of its store's.
// Options the service refuses are taken back from the store, so both sides agree again.
void Client::uploadPushOptions(const std::shared_ptr<Store>& store, const PushOptions& options,
                               std::vector<std::string> ignored, Done completion) {
  const PushOptions kept = store->pushOptions();
  const std::vector<std::string> keptIgnored = store->ignoredGroupIds();
  if (db::Failure why = db::Failure::None; !store->savePushOptions(options, ignored, &why)) {
    if (!completion) noteStoreFailure(why);
    return complete(std::move(completion), notKept("the push options could not be stored", storageOf(why)));
  }
  transport_->updatePushOptions(
      options, ignored,
      [weak = weak_from_this(), store, kept, keptIgnored, completion = std::move(completion)](std::optional<Error> error) {
        if (error) {
          db::Failure why = db::Failure::None;
          if (!store->savePushOptions(kept, keptIgnored, &why)) {
            // The phone keeps options the service refused: the refusal is the storage's to tell.
            error = notKept("the push options the service refused could not be taken back", storageOf(why));
            if (!completion)
              if (auto self = weak.lock()) self->noteStoreFailure(why);
          }
        }
        if (completion) completion(error);
      });
}

}  // namespace services::im
