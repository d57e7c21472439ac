#pragma once
// The one reading of the API server's replies, for every endpoint: a `code` that is exactly
// zero is acceptance, any other whole number, whatever its size, a refusal whose `msg` is
// shown, and a reply whose `code` is missing (an empty or blank one counts as none; so does a
// reply that is no object at all) or no whole number (a fraction, a text of anything but
// digits) says nothing of success: it is refused with ToolTexts::ApiReply::kBadReplyText,
// never taken for an acceptance. The API files read every reply, and every code they compare,
// through here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Tool/ApiAnswer.h"
#include "Tool/ToolTexts.h"
#include "base/Value.h"
#include "net/HttpManager.h"

class ApiReply {
 public:
  // A reply's `code`, or any other field that decides success (`state`): missing, a whole
  // number (a number without a fraction, or a text of decimal digits after an optional minus,
  // nothing around them; a zero written with a fraction or an exponent is none), or something
  // else. Wholeness is what the server wrote: base::parseJson keeps a fraction a double would
  // round to a whole number as its text. It equals a number only when it is whole, written
  // with neither fraction nor exponent and that very number, so no code beyond a type's range
  // passes for 0 or for any code a command compares it with, and neither does 0.99999999999999999999
  // for 1 or 1.0 for 1.
  class Code {
   public:
    Code() = default;
    static Code of(const base::Value& code);

    bool isMissing() const { return kind_ == Kind::Missing; }
    bool isWhole() const { return kind_ == Kind::Whole; }
    friend bool operator==(const Code& code, std::int64_t number) {
      return code.isWhole() && code.asWritten_ && code.value_ == number;
    }

   private:
    enum class Kind { Missing, Whole, Other };
    Code(Kind kind, std::optional<std::int64_t> value, bool asWritten = true)
        : kind_(kind), value_(value), asWritten_(asWritten) {}

    Kind kind_ = Kind::Missing;
    // A whole code's value; none for one past 64 bits.
    std::optional<std::int64_t> value_;
    // Written as an integer, with neither fraction nor exponent.
    bool asWritten_ = true;
  };

  // Whether the reply is an object whose `code` is a whole number.
  static bool hasCode(const base::Value& reply);
  static Code code(const base::Value& reply);
  // Another field of the reply that decides success, read by the same rule as `code`.
  static Code field(const base::Value& reply, std::string_view key);
  // For a service that may send no `code` at all (the picture server, the expert service),
  // whose replies other fields decide: whether a `code` is there (of any value: null, an
  // empty text and a number no double holds are there too) and is no acceptance, so that the
  // reply is a refusal whatever the rest says.
  static bool codeRefuses(const base::Value& reply);
  // `msg` as text; "" when missing or null.
  static std::string message(const base::Value& reply);
  // Accepted with the reply itself (its address, never a copy: valid while `reply` lives),
  // refused with its `msg`, or refused as a bad reply.
  static ApiAnswer<const base::Value*> answer(const base::Value& reply);

  // What an accepted reply becomes: the caller's value, or a refusal of a reply it cannot use.
  template <typename T>
  using Map = std::function<ApiAnswer<T>(const base::Value& reply)>;

  // The success block of a client call: the reply read by answer(), an accepted one handed to `map`.
  template <typename T>
  static net::HttpManager::Success answering(ApiDone<T> done, Map<T> map) {
    return [done = std::move(done), map = std::move(map)](const std::shared_ptr<net::HttpTask>&,
                                                          const base::Value& reply) {
      if (!done) return;
      const auto envelope = answer(reply);
      done(envelope.isAccepted() ? map(*envelope.value()) : envelope.template as<T>());
    };
  }
  // The success block of a command whose caller reads the `code` itself: accepted with the
  // reply's `code`, whatever whole number it is; a reply without one fails.
  static net::HttpManager::Success answeringCode(ApiDone<Code> done) {
    return [done = std::move(done)](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
      if (!done) return;
      const Code read = code(reply);
      done(read.isWhole() ? ApiAnswer<Code>::accepted(read) : ApiAnswer<Code>::failed());
    };
  }
  // What a request that brought no usable reply comes to, for every screen: a request the
  // server refused for its length (net::Error::isRequestTooLong) is refused with
  // ToolTexts::ApiReply::kTooLongText, so the user shortens the text instead of looking at
  // the network; anything else failed.
  template <typename T>
  static ApiAnswer<T> failure(const net::Error& error) {
    if (error.isRequestTooLong()) return ApiAnswer<T>::refusedAsTooLong(ToolTexts::ApiReply::kTooLongText);
    return ApiAnswer<T>::failed();
  }
  // The failure block of a client call: the answer failure() makes of the error.
  template <typename T>
  static net::HttpManager::Failure failing(ApiDone<T> done) {
    return [done = std::move(done)](const std::shared_ptr<net::HttpTask>&, const net::Error& error) {
      if (done) done(failure<T>(error));
    };
  }
};
