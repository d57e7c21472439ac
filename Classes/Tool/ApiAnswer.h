#pragma once
// What one request to the API server came to, as the caller acts on it: accepted, with the
// mapped model or the reply's data; refused, with the text to show; or failed, the request
// having reached no server or brought no reply back. Every answer reaches its caller on the
// main run loop, once.

#include <functional>
#include <string>
#include <utility>

// How a request went, whatever kind of value its acceptance carries.
enum class ApiAnswerKind { Accepted, Refused, Failed };

template <typename T>
class ApiAnswer {
 public:
  using Kind = ApiAnswerKind;

  static ApiAnswer accepted(T value) { return ApiAnswer(Kind::Accepted, std::move(value), {}, false); }
  // `badReply`: refused because the reply did not say how it went (see ApiReply::answer) or
  // lacked what an acceptance must carry.
  static ApiAnswer refused(std::string text, bool badReply = false) {
    return ApiAnswer(Kind::Refused, T{}, std::move(text), badReply);
  }
  static ApiAnswer failed() { return ApiAnswer(Kind::Failed, T{}, {}, false); }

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
  bool isBadReply() const { return badReply_; }

  // The same refusal or failure for a caller that expects another kind of value.
  template <typename U>
  ApiAnswer<U> as() const {
    if (kind_ == Kind::Refused) return ApiAnswer<U>::refused(text_, badReply_);
    return ApiAnswer<U>::failed();
  }

 private:
  ApiAnswer(Kind kind, T value, std::string text, bool badReply)
      : kind_(kind), value_(std::move(value)), text_(std::move(text)), badReply_(badReply) {}

  Kind kind_;
  T value_;
  std::string text_;
  bool badReply_;
};

template <typename T>
using ApiDone = std::function<void(const ApiAnswer<T>&)>;
