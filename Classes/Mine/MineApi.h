#pragma once
// The profile commands of the API server, one function per command (see AccountApi): the
// profile editors save their fields here, and the hospital picker reads a city's hospitals.

#include <functional>
#include <variant>

#include "Tool/ApiAnswer.h"
#include "base/Value.h"

struct PersonalInfo;

class MineApi {
 public:
  using UpdateBlock = std::function<void(PersonalInfo& record)>;

  // "info" with `status` "edit", POSTed through a new operation-style client: `userid` (the
  // signed-in doctor), then the members of `fields` in their order, then the sign. Once the
  // server accepts, the stored PersonalInfo is read anew, changed by `update` and archived
  // before `done` hears of it; a refusal or a failure leaves it alone.
  static void editInfo(const base::Value& fields, UpdateBlock update, ApiDone<std::monostate> done);
  // "getHospital" through a new operation-style client: the hospitals of a city. Accepted with
  // the reply's `data`, the hospitals' names.
  static void hospitals(int provinceID, int cityID, ApiDone<base::Value> done);
};
