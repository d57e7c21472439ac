#pragma once
// One half-day of the doctor's clinic as the server keeps it ("yuyuedoc"): the day of the
// week (1 Monday … 7 Sunday) and the half-day (1 morning, 2 afternoon, 3 evening), with the
// texts the chat and the extra-slot picker show for it ("周一", "上午", "周一上午").

#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"

struct ClinicTime {
  int week = 0;
  int halfday = 0;

  // The entries of a reply's `data.list.time` in order, each day and half-day read as a
  // state value is (a number, or a text starting with one). Entries whose day or half-day
  // lies outside its range are left out; a `time` that is no list gives none.
  static std::vector<ClinicTime> listFrom(const base::Value& data);

  static std::optional<std::string> weekText(int week);
  static std::optional<std::string> halfdayText(int halfday);
  // "周一上午".
  std::string text() const;

  bool operator==(const ClinicTime&) const = default;
};
