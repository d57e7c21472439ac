/*
 * Signs requests by taking the MD5 of their values with the API key appended. The named forms only
 * fix how many values there are and in which order, and hand them to `of`, which does the work.
 */
#include "Tool/ApiSign.h"

#include "Tool/Md5.h"
#include "base/Clock.h"
#include "base/Settings.h"
#include "base/Text.h"

std::string ApiSign::apiKey() { return base::Settings::shared().apiKey(); }

// With the key "K", the values "12" and "3" are hashed as "123K".
std::string ApiSign::of(std::initializer_list<std::string_view> values) {
  std::string text;
  for (auto value : values) text += value;
  text += apiKey();
  return Md5::getMd5_32Bit_String(text);
}

std::string ApiSign::user(std::string_view pid) { return of({pid}); }

std::string ApiSign::userWord(std::string_view pid, std::string_view word) { return of({pid, word}); }

std::string ApiSign::userRecord(std::initializer_list<std::string_view> values) { return of(values); }

std::string ApiSign::record(std::string_view recordId) { return of({recordId}); }

std::string ApiSign::constant(std::string_view text) { return of({text}); }

std::string ApiSign::phone(std::string_view phone, std::string_view edit) { return of({phone, edit}); }

std::string ApiSign::bind(std::string_view bind) { return of({bind}); }

std::string ApiSign::timestamp(std::string_view timestamp, std::string_view bind) { return of({timestamp, bind}); }

base::Value ApiSign::chatParameters(std::string_view pid) {
  // Read once, because a second reading could fall in the next second, and the sign would no
  // longer match the parameter.
  const std::string timestamp = currentTimestamp();
  base::Value parameters = base::Value::object();
  // Qualified because the local `timestamp` hides the method.
  parameters["sign"] = ApiSign::timestamp(timestamp, pid);
  parameters["timestamp"] = timestamp;
  parameters["bind"] = pid;
  parameters["did"] = pid;
  return parameters;
}

// "%.0f" rounds to the nearest second and does not cut: 1000.6 gives "1001".
std::string ApiSign::currentTimestamp() { return base::text::format("%.0f", base::Clock::current().wallNow()); }

std::string ApiSign::currentMillisecondTimestamp() {
  return base::text::format("%f", base::Clock::current().wallNow() * 1000);
}
