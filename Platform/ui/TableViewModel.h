#pragma once
// Shared by the table view's source files only; callers include TableView.h.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/TableView.h"

namespace ui {

// Row geometry: every header, row and footer is one item; a Fenwick tree over their heights
// finds the item at an offset and the offset of an item in logarithmic time, so a table of
// any length lays out only what the viewport shows.
struct TableView::Model {
  std::vector<int> rows;
  std::vector<std::size_t> start;  // per section: the item of its header
  std::vector<double> heights;
  std::vector<char> measured;
  std::vector<double> tree;  // 1-based
  std::vector<std::optional<std::string>> headerTitles;
  std::vector<std::optional<std::string>> footerTitles;
  double top = 0;  // the table header view's height

  int sections() const { return static_cast<int>(rows.size()); }
  std::size_t headerItem(int s) const { return start[s]; }
  std::size_t rowItem(int s, int r) const { return start[s] + 1 + r; }
  std::size_t footerItem(int s) const { return start[s] + 1 + rows[s]; }
  std::size_t size() const { return heights.size(); }

  // Sums the tree again for the items from `kept` on; those before stand as they were, and
  // with them the sums over them alone. Each sum is its own item's height and its children's.
  void buildFrom(std::size_t kept) {
    tree.resize(heights.size() + 1);
    for (std::size_t i = kept + 1; i <= heights.size(); ++i) {
      double sum = heights[i - 1];
      const std::size_t span = i & (~i + 1);
      for (std::size_t child = 1; child < span; child *= 2) sum += tree[i - child];
      tree[i] = sum;
    }
  }
  void set(std::size_t item, double height) {
    double delta = height - heights[item];
    heights[item] = height;
    for (std::size_t i = item + 1; i < tree.size(); i += i & (~i + 1)) tree[i] += delta;
  }
  // Sum of the heights of items [0, item).
  double prefix(std::size_t item) const {
    double sum = 0;
    for (std::size_t i = item; i > 0; i -= i & (~i + 1)) sum += tree[i];
    return sum;
  }
  double total() const { return prefix(heights.size()); }
  // The first item whose bottom lies below `y` (measured from the first item's top).
  std::size_t find(double y) const {
    std::size_t pos = 0;
    std::size_t step = 1;
    while (step * 2 <= heights.size()) step *= 2;
    double rest = y;
    for (; step > 0; step /= 2) {
      if (pos + step <= heights.size() && tree[pos + step] <= rest) {
        pos += step;
        rest -= tree[pos];
      }
    }
    return pos;
  }
  int sectionOf(std::size_t item) const {
    auto it = std::upper_bound(start.begin(), start.end(), item);
    return static_cast<int>(it - start.begin()) - 1;
  }
};

}  // namespace ui
