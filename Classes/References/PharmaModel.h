#pragma once
// A drug category of the drug reference (or a sub-category, made for its row): its id, which
// names its drug list, its name, its sub-categories as the server gave them, and whether the
// category shows them.

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include "base/KeyValue.h"
#include "base/Value.h"

struct PharmaModel {
  int id = 0;
  std::string name = {};
  base::Value list = base::Value::array();
  // Kept on the device only: replies carry no such key.
  bool opened = false;

  bool isOpened() const { return opened; }
  // The sub-categories that can be shown: the dictionaries of `list` (none when it is no list).
  std::vector<base::Value> subCategories() const {
    std::vector<base::Value> rows;
    if (!list.is_array()) return rows;
    for (const auto& row : list)
      if (row.is_object()) rows.push_back(row);
    return rows;
  }
  // How many of them there are, counted where they stand: a table asks it of every category it
  // lays out.
  std::size_t subCategoryCount() const {
    if (!list.is_array()) return 0;
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const base::Value& row) { return row.is_object(); }));
  }

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &PharmaModel::id), kv::field("name", &PharmaModel::name),
                      kv::field("list", &PharmaModel::list));
  }
};
