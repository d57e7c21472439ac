#pragma once
// The cause of a step made of several calls, each made whatever an earlier one met (a session's
// records removed one by one, a store with its journals): the error number of the first call that
// failed, taken at that call and kept as a value. errno read once the step is over says what its
// last call left there (a later removal's ENOENT, a folder made again's EINVAL), not why it failed.

#include <cerrno>

namespace base {

class FirstFailure {
 public:
  // Notes a call that answers false with errno saying why; gives back what it answered.
  bool note(bool done) {
    if (!done && error_ == 0) error_ = errno != 0 ? errno : EIO;
    return done;
  }
  // Notes a call that answers its error number, 0 when it went through; gives it back.
  int noteError(int error) {
    if (error_ == 0) error_ = error;
    return error;
  }
  // 0 while every call noted went through, else the error of the first that failed.
  int error() const { return error_; }
  // For a step that answers as its calls do: whether every call went through; when one did not,
  // false with errno set to the first failure's error.
  bool answer() const {
    if (error_ != 0) errno = error_;
    return error_ == 0;
  }

 private:
  int error_ = 0;
};

}  // namespace base
