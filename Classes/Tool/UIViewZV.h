#pragma once
// The same frame accessors as UIViewExtension, under the name the other half of the
// screens use.

#include "Tool/UIViewExtension.h"

namespace UIViewZV {

using UIViewExtension::centerX;
using UIViewExtension::centerY;
using UIViewExtension::height;
using UIViewExtension::setCenterX;
using UIViewExtension::setCenterY;
using UIViewExtension::setHeight;
using UIViewExtension::setSize;
using UIViewExtension::setWidth;
using UIViewExtension::setX;
using UIViewExtension::setY;
using UIViewExtension::size;
using UIViewExtension::width;
using UIViewExtension::x;
using UIViewExtension::y;

}  // namespace UIViewZV
