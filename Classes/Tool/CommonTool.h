#pragma once
// Class operations that screens of every subsystem call: the null clean-up the session
// client applies to replies, and the count of standing alerts behind the rule that a
// failed request shows at most one network alert.

#include <string>

#include "base/Value.h"

class CommonTool {
 public:
  // A new object with the same keys, every value passed through changeType(). Null (nil),
  // or anything that is not an object, gives the empty object.
  static base::Value nullDic(const base::Value& dictionary);
  // A new array, every element passed through changeType(), order kept. Anything that is
  // not an array gives the empty array.
  static base::Value nullArr(const base::Value& array);
  // Objects and arrays are cleaned at every depth, a null becomes "", texts, numbers and
  // booleans stay as they are.
  static base::Value changeType(const base::Value& value);
  static std::string stringToString(const std::string& text) { return text; }
  static std::string nullToString() { return {}; }

  // The alerts standing on the application's windows.
  static int backAlertViewNumber();
};
