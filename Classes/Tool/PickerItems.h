#pragma once
// Builds the pickers' item lists (ProvinceModel, CityModel, SchoolCityModel, MajorModel)
// from the property lists among the resources, marks the chosen item of a list, and
// says which separator lines a picker row gets.

#include <cstddef>
#include <string>
#include <vector>

#include "base/KeyValue.h"
#include "base/Value.h"

class PickerItems {
 public:
  // The dictionary at the root of the resource list `fileName` ("city.plist"). A list that
  // is missing, unreadable or not a dictionary gives an empty dictionary (logged), so the
  // picker shows an empty table.
  static base::Value resourceDictionary(const std::string& fileName);
  // The array at the root of the resource list `fileName`; an empty array (logged) when the
  // list is missing, unreadable or not an array.
  static base::Value resourceArray(const std::string& fileName);

  // One unchosen item per text of `array`, with id 0; other elements are skipped and
  // anything but an array gives no items.
  template <typename T>
  static std::vector<T> itemsWithNames(const base::Value& array) {
    std::vector<T> items;
    if (!array.is_array()) return items;
    for (const auto& entry : array)
      if (entry.is_string()) items.push_back(T{0, entry.get<std::string>(), false});
    return items;
  }

  // One unchosen item per dictionary of `array`, from its "id" (a number or decimal text)
  // and "name"; other keys are ignored, other elements skipped.
  template <typename T>
  static std::vector<T> itemsWithDicts(const base::Value& array) {
    return base::kv::arrayOf<T>(array);
  }

  // Makes the item at `index` the one chosen item of its list.
  template <typename T>
  static void choose(std::vector<T>& items, std::size_t index) {
    for (std::size_t i = 0; i < items.size(); ++i) items[i].isChoose = i == index;
  }

  // The separator line types (CellLineTool) of row `row` of a list of `count` rows in the
  // two-column pickers: 0 on the first row, 2 on the last, 1 on every row between.
  static std::vector<int> lineTypes(int row, int count);
};
