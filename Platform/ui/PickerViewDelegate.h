#pragma once
// Gives a picker's rows their titles or views and sizes, and hears the user choose a row.
// Every method is optional; a row with neither title nor view shows "?".

#include <memory>
#include <optional>
#include <string>

namespace ui {

class PickerView;
class View;

class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  virtual std::optional<std::string> titleForRow(PickerView&, int /*row*/, int /*component*/) { return std::nullopt; }
  // `reusing` is the view this row showed last, if any.
  virtual std::shared_ptr<View> viewForRow(PickerView&, int /*row*/, int /*component*/,
                                           const std::shared_ptr<View>& /*reusing*/) {
    return nullptr;
  }
  virtual std::optional<double> rowHeightForComponent(PickerView&, int /*component*/) { return std::nullopt; }
  virtual std::optional<double> widthForComponent(PickerView&, int /*component*/) { return std::nullopt; }
  virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

}  // namespace ui
