/*
 * Reads the pickers' lists from the application's resources and chooses each row's separators.
 * Both readers end every failure in an empty container of the kind asked for, so a caller can walk
 * the result without a check.
 */
#include "Tool/PickerItems.h"

#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"

base::Value PickerItems::resourceDictionary(const std::string& fileName) {
  auto path = base::Bundle::main().pathForResource(fileName);
  if (!path) {
    base::logError() << "missing picker list " << fileName;
    return base::Value::object();
  }
  // The reader logs an unreadable file or one of another kind itself.
  return base::readPropertyListDictionary(*path).value_or(base::Value::object());
}

base::Value PickerItems::resourceArray(const std::string& fileName) {
  auto path = base::Bundle::main().pathForResource(fileName);
  if (!path) {
    base::logError() << "missing picker list " << fileName;
    return base::Value::array();
  }
  return base::readPropertyListArray(*path).value_or(base::Value::array());
}

std::vector<int> PickerItems::lineTypes(int row, int count) {
  std::vector<int> types;
  // With three rows the answers are {0}, {1} and {2}. A single row is first and last at once, so
  // the two separate tests give it {0, 2}.
  if (row == 0) types.push_back(0);
  if (row == count - 1)
    types.push_back(2);
  else if (row > 0)
    types.push_back(1);
  return types;
}
