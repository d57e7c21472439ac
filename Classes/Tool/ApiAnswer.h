#pragma once
// What one request to the API server came to, as the caller acts on it: accepted, with the
// mapped model or the reply's data; refused, with the text to show; or failed, the request
// having reached no server or brought no reply back. A server that will not take a request
// for its length has answered: that is a refusal (see ApiReply::failure), never a failure.
// Every answer reaches its caller on the main run loop, once.

#include <functional>
#include <string>
#include <utility>

#include "base/Text.h"

// How a request went, whatever kind of value its acceptance carries.
enum class ApiAnswerKind { Accepted, Refused, Failed };

template <typename T>
class ApiAnswer {
 public:
  using Kind = ApiAnswerKind;

  static ApiAnswer accepted(T value) { return ApiAnswer(Kind::Accepted, std::move(value), {}, Why::Meant); }
  // `badReply`: refused because the reply did not say how it went (see ApiReply::answer) or
  // lacked what an acceptance must carry.
  static ApiAnswer refused(std::string text, bool badReply = false) {
    return ApiAnswer(Kind::Refused, T{}, std::move(text), badReply ? Why::BadReply : Why::Meant);
  }
  // Refused by the server as too long to take, with the text that tells the user so.
  static ApiAnswer refusedAsTooLong(std::string text) {
    return ApiAnswer(Kind::Refused, T{}, std::move(text), Why::TooLong);
  }
  static ApiAnswer failed() { return ApiAnswer(Kind::Failed, T{}, {}, Why::Meant); }

  Kind kind() const { return kind_; }
  bool isAccepted() const { return kind_ == Kind::Accepted; }
  bool isRefused() const { return kind_ == Kind::Refused; }
  bool isFailed() const { return kind_ == Kind::Failed; }
  // What was accepted; a default value otherwise.
  const T& value() const { return value_; }
  // The text of a refusal: the reply's `msg`, or the caller's own.
  const std::string& text() const { return text_; }
  // A refusal of a reply that could not be used, not one the server meant: a caller with a
  // failure text of its own shows that instead.
  bool isBadReply() const { return why_ == Why::BadReply; }
  // A refusal of the request as too long: its text is told even by a caller that has words
  // of its own for refusals and failures, since those would send the user looking for a
  // fault elsewhere.
  bool isTooLong() const { return why_ == Why::TooLong; }
  // What a caller with words of its own tells of an answer that was not accepted: `refused`
  // or `failed`, or the text of a refusal as too long.
  std::string textOr(const std::string& refused, const std::string& failed) const {
    if (isTooLong()) return text_;
    return kind_ == Kind::Failed ? failed : refused;
  }
  // What a caller with words of its own tells of a refusal: the service's own words where it
  // meant the refusal and gave some (a blank text is none), else `refused`.
  std::string wordsOr(const std::string& refused) const {
    if (kind_ == Kind::Refused && !isBadReply() && !base::text::isBlank(text_)) return text_;
    return refused;
  }

  // The same refusal or failure for a caller that expects another kind of value.
  template <typename U>
  ApiAnswer<U> as() const {
    if (isTooLong()) return ApiAnswer<U>::refusedAsTooLong(text_);
    if (kind_ == Kind::Refused) return ApiAnswer<U>::refused(text_, isBadReply());
    return ApiAnswer<U>::failed();
  }

 private:
  // Why an answer is not what the server meant it to be.
  enum class Why { Meant, BadReply, TooLong };

  ApiAnswer(Kind kind, T value, std::string text, Why why)
      : kind_(kind), value_(std::move(value)), text_(std::move(text)), why_(why) {}

  Kind kind_;
  T value_;
  std::string text_;
  Why why_;
};

template <typename T>
using ApiDone = std::function<void(const ApiAnswer<T>&)>;
