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
  auto store = currentStore();
  if (!store || !isLoggedIn()) {
    return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  }
  auto hourOk = [](int h) { return h >= 0 && h <= 24; };
  if (!hourOk(options.noDisturbStartHour) || !hourOk(options.noDisturbEndHour)) {
    return complete(std::move(completion), makeError(Error::Code::InvalidArgument, "hours run from 0 to 24"));
  }
  uploadPushOptions(store, options, store->ignoredGroupIds(), std::move(completion));
}

std::vector<std::string> Client::ignoredGroupIds() {
  auto store = currentStore();
  return store ? store->ignoredGroupIds() : std::vector<std::string>{};
}

void Client::asyncIgnoreGroupPushNotification(const std::string& groupId, bool ignore, Done completion) {
  auto store = currentStore();
  if (!store || !isLoggedIn()) {
    return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  }
  auto ignored = store->ignoredGroupIds();
  std::erase(ignored, groupId);
  if (ignore) ignored.push_back(groupId);
  uploadPushOptions(store, store->pushOptions(), std::move(ignored), std::move(completion));
}

// The service takes the options and the ignored groups together; the store keeps them only
// once the service has them, so both sides agree.
void Client::uploadPushOptions(const std::shared_ptr<Store>& store, const PushOptions& options,
                               std::vector<std::string> ignored, Done completion) {
  transport_->updatePushOptions(options, ignored, [store, options, ignored, completion](std::optional<Error> error) {
    if (!error && !store->savePushOptions(options, ignored)) {
      error = makeError(Error::Code::StoreFailure, "the push options could not be stored");
    }
    if (completion) completion(error);
  });
}

}  // namespace services::im
