/*
 * Maps a touch into a view's coordinates, the null source meaning the window.
 */
#include "ui/Touch.h"

#include "ui/View.h"

namespace ui {

Point Touch::locationIn(const View* view) const { return view ? view->convertPointFrom(location, nullptr) : location; }

}  // namespace ui
