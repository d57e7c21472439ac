#pragma once
// The key-value mapper: fills model structs from reply objects and turns them back
// into values. A model names its fields once, each under the server's key:
//
//   struct UserModel {
//     std::string userid;
//     int relation = 0;
//     static auto fields() {
//       return std::tuple(kv::field("userid", &UserModel::userid), kv::field("relation", &UserModel::relation));
//     }
//   };
//
// Reading is lenient, as the phone's mapper was: a number under a text field becomes
// its text ("%@"; an integer past 64 bits, which base::parseJson keeps as its digits,
// stays those digits), a text under a number field its leading number (as NSString's
// intValue/longLongValue/doubleValue/boolValue read it; one beyond the field's type is
// 0, base/CheckedNumber.h), booleans go both ways; a
// missing key, a null or a value of the wrong kind (an object where a text is
// expected) leaves the field as it was; keys without a field are ignored. A field
// that is a model is filled from an object, a std::vector from an array (elements of
// the wrong kind are skipped), and a base::Value takes the raw value.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/CheckedNumber.h"
#include "base/Value.h"

namespace base::kv {

// One field of a model: the server's key and the member it fills.
template <typename Owner, typename T>
struct Field {
  std::string_view key;
  T Owner::*member;
};

template <typename Owner, typename T>
constexpr Field<Owner, T> field(std::string_view key, T Owner::*member) {
  return {key, member};
}

// A struct that lists its fields with a static fields() returning a tuple of Field.
template <typename T>
concept Model = requires {
  T::fields();
};

// Number field types: integers, float and double (base/CheckedNumber.h).
template <typename T>
concept Number = CheckedTarget<T>;

namespace detail {

// Texts, numbers and booleans convert into one another; null, objects and arrays do not.
inline bool isScalar(const Value& v) { return v.is_number() || v.is_boolean() || v.is_string(); }

// Each read takes `v` into `out` when `v` has a kind the field accepts, and says
// whether it did; otherwise `out` is left alone.
bool read(std::string& out, const Value& v);
bool read(bool& out, const Value& v);
bool read(Value& out, const Value& v);
template <Number T>
bool read(T& out, const Value& v);
template <Model T>
bool read(T& out, const Value& v);
template <typename T>
bool read(std::vector<T>& out, const Value& v);

inline Value write(const std::string& in) { return in; }
inline Value write(const Value& in) { return in; }
inline Value write(bool in) { return in; }
template <Number T>
Value write(T in);
template <Model T>
Value write(const T& in);
template <typename T>
Value write(const std::vector<T>& in);

// A number reads as intValue, integerValue and doubleValue read one, into the field's own
// type: one outside it (or NaN, or infinite) is 0, as a text that is no number.
template <Number T>
bool read(T& out, const Value& v) {
  if (!isScalar(v)) return false;
  out = checkedNumber<T>(v, NumberReading::Leading).value_or(T{});
  return true;
}

template <Model T>
bool read(T& out, const Value& v) {
  if (!v.is_object()) return false;
  std::apply([&](const auto&... f) { (read(out.*(f.member), base::member(v, f.key)), ...); }, T::fields());
  return true;
}

template <typename T>
bool read(std::vector<T>& out, const Value& v) {
  if (!v.is_array()) return false;
  std::vector<T> items;
  items.reserve(v.size());
  for (const Value& element : v) {
    if constexpr (std::same_as<T, Value>) {
      items.push_back(element);  // a list of raw values keeps every element, nulls included
    } else {
      T item{};
      if (read(item, element)) items.push_back(std::move(item));
    }
  }
  out = std::move(items);
  return true;
}

template <Number T>
Value write(T in) {
  return Value(in);
}

template <Model T>
Value write(const T& in) {
  Value object = Value::object();
  std::apply([&](const auto&... f) { ((object[std::string(f.key)] = write(in.*(f.member))), ...); }, T::fields());
  return object;
}

template <typename T>
Value write(const std::vector<T>& in) {
  Value array = Value::array();
  for (const T& item : in) array.push_back(write(item));
  return array;
}

}  // namespace detail

// Fills `model` from the object `value`; returns false (leaving the model as it
// was) when `value` is not an object.
template <Model T>
bool fill(T& model, const Value& value) {
  return detail::read(model, value);
}

// A new model filled from `value`.
template <Model T>
T from(const Value& value) {
  T model{};
  fill(model, value);
  return model;
}

// One model per object of the array `value`; other elements are skipped, and
// anything but an array gives an empty list.
template <Model T>
std::vector<T> arrayOf(const Value& value) {
  std::vector<T> models;
  detail::read(models, value);
  return models;
}

// The model as an object whose keys come in the order of its fields.
template <Model T>
Value toValue(const T& model) {
  return detail::write(model);
}

}  // namespace base::kv
