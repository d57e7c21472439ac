#pragma once
// Prints what the screen shows as text: the console prints it after every command and
// tests compare it. The format is stable; tools and golden tests depend on it.
//
// One line per visible view, back to front, each subview indented two spaces more than its
// superview (so presented screens and overlays, added to the window last, come last):
//
//   Class[ <Controller>][ #tag] (x,y,width,height)[ "text"][ role=picture...][ state...][ key=value...]
//
//   Class       the view's class without namespace (View, Label, Button, ...; the
//               application's own classes by their names)
//   <Controller> for a controller's root view, the controller's class
//   #tag        when the tag is not 0
//   (x,y,w,h)   the frame in the superview's coordinates; numbers with at most two
//               decimals, whole numbers without a point
//   "text"      a label's text, a button's current title, a text input's text (bullets for
//               secure entry), a date picker's date, a tab's title; \" \\ \n and \t escaped
//   role=name   pictures by resource name: image= (an image view's picture, a button's
//               picture), background= (a button's, a bar's), dot= and currentDot= (a page
//               control's dot pictures); a picture not loaded by name shows its size in
//               points, as 40x40
//   state       words: selected, disabled, first-responder, on, off, animating, dimmed,
//               editing (a table or cell in edit mode), refreshing and no-more-data (the
//               pull-to-refresh header and footer), loading (a web view), read-only (a text view)
//   key=value   badge="3" (a tab's badge), page=2/5, progress=0.5, segments=[a|*b] (the
//               selected segment starred), a11y="label" (an accessibility label),
//               offset=0,120 and zoom=2 (a scroll view away from its origin or scale 1),
//               accessory=disclosure (a table cell's standard accessory), index=[{search}|A|B]
//               (a table's section index), placeholder="..." (a text field), selected=[a|b]
//               (a picker's selected rows), url="..." (a web view's page), touches=off (a
//               control or text input whose touches are off, or those of a view holding it:
//               a finger's touch never reaches it, whatever it shows)
//
// Hidden views and views with an alpha below 0.01 are left out with their subviews.
// After the tree, each standing alert and then each standing sheet, oldest first:
//
//   ALERT "title" "message" [button|button] input="typed"...
//   SHEET "title" [button|button]
//
// Then each brief message (an overlay that goes by itself: a hint, a success or failure
// note) shown since the previous dump, oldest first, even when it has already closed, with
// the overlay's icon when it has one:
//
//   HINT "text"[ image=name]
//
// Without a key window the dump is the single line "(no key window)".

#include <string>

#include "ui/Application.h"

namespace ui {

class ActionSheet;
class AlertView;
class View;
class ViewController;

class Inspector {
 public:
  // The key window, every standing alert and sheet, and the brief messages shown since the
  // previous call (which it takes off the application's record).
  static std::string dump();
  // One view and its subviews (no alerts).
  static std::string dump(View& root);
  // One view's line, without indentation.
  static std::string describe(const View& view);
  static std::string describe(const AlertView& alert);
  static std::string describe(const ActionSheet& sheet);
  static std::string describe(const Application::BriefMessage& message);
  // The class name as the dump shows it.
  static std::string className(const View& view);
  static std::string className(const ViewController& controller);
};

}  // namespace ui
