#pragma once
// Class operations that screens of every subsystem call: the null clean-up the session
// client applies to replies, the count of standing alerts behind the rule that a failed
// request shows at most one network alert, text tests for input fields, the camera and
// photo-library permission tests, the screen that owns a view, and a file's size.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace ui {
class View;
class ViewController;
}  // namespace ui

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

  // Whether the value is null, or a blank text (base::text::isBlank).
  static bool isBlankString(const base::Value& value);
  static bool isBlankString(const std::string& text);
  static bool isBlankString(const char* text) { return isBlankString(std::string(text ? text : "")); }
  // Whether every character is an ASCII letter or digit (the password rule); the empty text passes.
  static bool checkStrIsSpecial(std::string_view text);
  // Whether every character is a digit 0 to 9; the empty text passes.
  static bool checkPhoneStr(std::string_view text);
  static bool stringContainsEmoji(std::string_view text);

  // The photo library and the camera count as allowed until the user refuses them (or they
  // are restricted); never asks.
  static bool isAllowPhoto();
  static bool isAllowTakePhoto();
  static bool isSystemVersioniOS8();
  // Whether the user allows any kind of notice (badge, sound or alert), by the settings of
  // the system version's registration form.
  static bool isAllowedNotification();

  // The controller whose root view encloses the view, starting from its superview; nothing
  // when no enclosing view is a screen's root.
  static std::shared_ptr<ui::ViewController> findNearsetViewController(const std::shared_ptr<ui::View>& view);
  // The file's size in bytes; 0 when there is no file or it cannot be read.
  static std::uint64_t fileSizeForPath(const std::filesystem::path& path);
};
