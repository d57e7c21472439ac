#pragma once
// What views and controllers share as objects owned by shared pointers: each hands itself
// out as the class it was made as, strongly or weakly. T must be the object's class or a
// base of it.

#include <memory>

namespace ui {

template <typename Base>
class SharedSelf : public std::enable_shared_from_this<Base> {
 public:
  template <typename T>
  std::shared_ptr<T> selfAs() {
    return std::static_pointer_cast<T>(this->shared_from_this());
  }
  template <typename T>
  std::weak_ptr<T> weakSelf() {
    return selfAs<T>();
  }
};

}  // namespace ui
