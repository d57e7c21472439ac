#pragma once
// The profile commands of the API server, one function per command (see AccountApi): the
// profile editors save their fields here, and the hospital picker reads a city's hospitals.

#include <functional>
#include <string>
#include <variant>

#include "Tool/ApiAnswer.h"
#include "base/Value.h"

struct PersonalInfo;
struct SignInModel;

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

  // "qdInfo" on the sign-in service, POSTed through a new operation-style client: `uid` the
  // signed-in doctor, signed with it. Accepted with the reply's `data`; a reply whose `data`
  // is no object is refused as a bad reply.
  static void signInInfo(ApiDone<SignInModel> done);
  // "qdSave": signs the doctor in for today, sending back the `score` the information gave.
  // Refused with the reply's `msg` for `code` -1 (signed in already), without a text for any
  // other code, and as a bad reply without one.
  static void signIn(const std::string& score, ApiDone<std::monostate> done);

  // The application store's lookup of this application ("lookup?id=ID&country=cn" under the
  // settings "AppStoreLookupURL" and "AppStoreID"), read off the main thread. Accepted with
  // the parsed reply; failed when it cannot be read or is no JSON object.
  static void storeLookup(ApiDone<base::Value> done);
};
