#pragma once
// How far each service of the doctor's online clinic has come, as the server keeps it
// ("zhensuo"): the question area, appointment slots, the phone doctor and the family
// doctor. Every reader holds the last one it received in a property of its own; before
// the first reply every field is 0. The family doctor counts apart from the others: 1 is
// open and 0 under review, and a value it does not name cannot be opened.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Value.h"

struct ClinicServiceState {
  std::int32_t dati = 0;    // the question area
  std::int32_t yuyue = 0;   // appointment slots
  std::int32_t phone = 0;   // the phone doctor
  std::int32_t family = 0;  // the family doctor
  bool iszj = false;
  // The doctor's job and identity codes, as the doctor's record has them.
  std::string isjob;
  std::string isdoctor;

  // The state in a reply's `data`; nothing when `data` is no object, so that a reader keeps
  // what it holds rather than taking every service for unopened. A missing field reads 0.
  static std::optional<ClinicServiceState> from(const base::Value& data);
  // A state value: a number, or a text starting with one; null, any other text, a list or an
  // object reads 0, and so does a number outside the 32-bit range, which never wraps.
  static std::int32_t number(const base::Value& value);

  // The labels My clinic shows for each service's value (ClinicTexts::State).
  static const char* datiLabel(std::int32_t value);
  static const char* yuyueLabel(std::int32_t value);
  static const char* phoneLabel(std::int32_t value);
  static const char* familyLabel(std::int32_t value);
};
