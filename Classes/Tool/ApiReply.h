#pragma once
// The one reading of the API server's replies, for every endpoint: `code` 0 is acceptance,
// any other `code` a refusal whose `msg` is shown, and a reply that carries no `code` (an
// empty or blank one, or a text that is no number, counts as none; so does a reply that is
// no object at all) says nothing of success: it is refused with
// ToolTexts::ApiReply::kBadReplyText, never taken for an acceptance. The API files read every
// reply through here.

#include <memory>
#include <string>
#include <utility>

#include "Tool/ApiAnswer.h"
#include "Tool/ToolTexts.h"
#include "base/Value.h"
#include "net/HttpManager.h"

class ApiReply {
 public:
  // Whether the reply is an object with a `code`: a number, or a text holding a whole number.
  static bool hasCode(const base::Value& reply);
  // `code` as an integer, from a number or a text.
  static int code(const base::Value& reply);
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
  // reply's `code`, whatever it is; a reply without one fails.
  static net::HttpManager::Success answeringCode(ApiDone<int> done) {
    return [done = std::move(done)](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
      if (done) done(hasCode(reply) ? ApiAnswer<int>::accepted(code(reply)) : ApiAnswer<int>::failed());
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
