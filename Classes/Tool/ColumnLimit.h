#pragma once
// How many columns a bar of columns shows. The columns come from the server, one button
// each: beyond a bar's worth the rest are ignored, and that is logged.

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/Log.h"

namespace ColumnLimit {

inline constexpr std::size_t kMaxColumns = 20;

// Keeps the first kMaxColumns of `columns`; `bar` names the bar in the log.
template <typename Column>
void keepShown(std::vector<Column>& columns, std::string_view bar) {
  if (columns.size() <= kMaxColumns) return;
  base::logWarning() << bar << ": " << columns.size() << " columns sent, the first " << kMaxColumns << " shown";
  columns.resize(kMaxColumns);
}

}  // namespace ColumnLimit
