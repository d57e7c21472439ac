#include "ui/Device.h"

#include "base/Value.h"

namespace ui {

Device& Device::current() {
  static Device device;
  return device;
}

double Device::systemVersionNumber() const {
  // "8.1.2" reads as 8.1: only the first dot belongs to the number.
  auto firstDot = systemVersion_.find('.');
  auto secondDot = firstDot == std::string::npos ? std::string::npos : systemVersion_.find('.', firstDot + 1);
  return base::doubleValue(std::string_view(systemVersion_).substr(0, secondDot));
}

}  // namespace ui
