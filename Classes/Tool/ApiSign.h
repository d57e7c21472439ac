#pragma once
// The `sign` parameter of requests to the API server: the MD5 of request values,
// written exactly as the request sends them and joined without separators, followed
// by the API key. Each endpoint fixes its values and their order; the families below
// name the shapes that recur.

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Value.h"

class ApiSign {
 public:
  // The key of the API server, from the settings.
  static std::string apiKey();

  // Any values in the endpoint's order (page, page size, time stamp and bind, ...).
  static std::string of(std::initializer_list<std::string_view> values);

  // The signed-in doctor's `pid`.
  static std::string user(std::string_view pid);
  // `pid`, then a word the request also sends (`status`, `tag`, `act`).
  static std::string userWord(std::string_view pid, std::string_view word);
  // `pid` and record ids, in the endpoint's order (a few put the record first).
  static std::string userRecord(std::initializer_list<std::string_view> values);
  // The id of the one record the request reads or changes.
  static std::string record(std::string_view recordId);
  // A fixed text: a news column, a catalogue or handbook id, a channel, a word such as "key".
  static std::string constant(std::string_view text);
  // The phone number typed by the user, followed by `edit` in password recovery.
  static std::string phone(std::string_view phone, std::string_view edit = {});
  // The request's own `bind` parameter.
  static std::string bind(std::string_view bind);
  // The request's own `timestamp`, then its `bind`.
  static std::string timestamp(std::string_view timestamp, std::string_view bind);

  // The opening of a chat-module request for doctor `pid`: `sign` (of the time stamp and
  // the pid), `timestamp` (whole seconds), then `bind` and `did`, both the pid.
  static base::Value chatParameters(std::string_view pid);

  // Seconds since 1970 as the chat requests send them, whole ("%.0f"). Taken once per
  // request, for the parameter and the sign.
  static std::string currentTimestamp();
  // Milliseconds since 1970 with six decimals ("%f"), as the patient-chat quick replies send them.
  static std::string currentMillisecondTimestamp();
};
