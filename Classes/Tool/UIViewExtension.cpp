/*
 * Reads the parts of a view's frame and changes them one at a time. Each setter of an edge or a
 * size copies the frame, edits the copy and hands the whole rectangle back through setFrame, so
 * the view gets one complete new frame per call. The centre setters go through setCenter instead.
 */
#include "Tool/UIViewExtension.h"

#include "ui/View.h"

namespace UIViewExtension {

double x(const ui::View& view) { return view.frame().x(); }
double y(const ui::View& view) { return view.frame().y(); }
double width(const ui::View& view) { return view.frame().width(); }
double height(const ui::View& view) { return view.frame().height(); }
double centerX(const ui::View& view) { return view.center().x; }
double centerY(const ui::View& view) { return view.center().y; }
ui::Size size(const ui::View& view) { return view.frame().size; }

void setX(ui::View& view, double x) {
  auto frame = view.frame();
  frame.origin.x = x;
  view.setFrame(frame);
}

void setY(ui::View& view, double y) {
  auto frame = view.frame();
  frame.origin.y = y;
  view.setFrame(frame);
}

// The origin stays put, so the right edge moves: x 10 with width 100 set to 60 brings that edge
// from 110 to 70.
void setWidth(ui::View& view, double width) {
  auto frame = view.frame();
  frame.size.width = width;
  view.setFrame(frame);
}

void setHeight(ui::View& view, double height) {
  auto frame = view.frame();
  frame.size.height = height;
  view.setFrame(frame);
}

void setSize(ui::View& view, ui::Size size) {
  auto frame = view.frame();
  frame.size = size;
  view.setFrame(frame);
}

void setCenterX(ui::View& view, double centerX) { view.setCenter({centerX, view.center().y}); }

void setCenterY(ui::View& view, double centerY) { view.setCenter({view.center().x, centerY}); }

}  // namespace UIViewExtension
