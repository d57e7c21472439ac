#pragma once
// One page of a list the server hands out page by page: the rows of the reply's list, the
// dictionaries alone (anything else in the list is skipped), in the server's order, and
// whether more pages follow. Every API file returns its pages as this type; a page that
// says more (the number of rows in all, a score) extends it.

#include <utility>
#include <vector>

#include "base/Value.h"

template <typename Row>
struct ApiPage {
  std::vector<Row> rows;
  bool more = false;

  // The dictionaries of `list` read by `read` (a `Row(const base::Value&)`); none when
  // `list` is no list.
  template <typename Read>
  static std::vector<Row> rowsOf(const base::Value& list, Read&& read) {
    std::vector<Row> rows;
    if (!list.is_array()) return rows;
    rows.reserve(list.size());
    for (const auto& item : list)
      if (item.is_object()) rows.push_back(read(item));
    return rows;
  }
};
