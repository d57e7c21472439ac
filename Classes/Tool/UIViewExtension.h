#pragma once
// Frame accessors: one part of a view's frame read or changed, the rest kept.

#include "ui/Geometry.h"

namespace ui {
class View;
}

namespace UIViewExtension {

double x(const ui::View& view);
double y(const ui::View& view);
double width(const ui::View& view);
double height(const ui::View& view);
double centerX(const ui::View& view);
double centerY(const ui::View& view);
ui::Size size(const ui::View& view);

void setX(ui::View& view, double x);
void setY(ui::View& view, double y);
void setWidth(ui::View& view, double width);
void setHeight(ui::View& view, double height);
void setSize(ui::View& view, ui::Size size);
// Move the centre along one axis.
void setCenterX(ui::View& view, double centerX);
void setCenterY(ui::View& view, double centerY);

}  // namespace UIViewExtension
