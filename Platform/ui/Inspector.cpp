/*
 * Writes what is on screen as text, one line per view, indented by depth, followed by standing
 * alerts, sheets and brief messages. The dump lays the tree out, then walks it from the root, and
 * describe() builds each line from the view's general properties and whatever the view adds
 * through inspect().
 */
#include "ui/Inspector.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/InspectorLine.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {

std::string demangle(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the raw
  // type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  // Drop the namespaces of the class itself (not of template arguments).
  std::size_t end = full.find('<');
  // Searching backwards from the "<" keeps qualified template arguments intact:
  // "ui::Box<ui::Image>" gives "Box<ui::Image>", where a search from the end would give "Image>".
  std::size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

void dumpTree(View& view, int depth, std::string& out) {
  // Returning here leaves out the whole subtree, since children of an invisible view are not seen
  // either.
  if (view.isHidden() || view.alpha() < 0.01) return;
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += Inspector::describe(view);
  out += '\n';
  auto children = view.subviews();
  for (auto& child : children) dumpTree(*child, depth + 1, out);
}

// A control or text input whose touches are off, or inside a view whose touches are: it looks
// as live as any, yet a finger's touch passes it by. A label or a picture takes no touches of
// its own by default, so only what a finger would reach for is marked, on itself, where the
// reader of its one line learns it.
bool takesNoTouches(const View& view) {
  // The const_cast is there to call textInput() on a const view; the result is only tested for
  // null.
  if (!dynamic_cast<const Control*>(&view) && !const_cast<View&>(view).textInput()) return false;
  if (!view.isUserInteractionEnabled()) return true;
  // The view's own flag can be on while an ancestor's is off, so every superview up to the root is
  // checked.
  for (auto up = view.superview(); up; up = up->superview())
    if (!up->isUserInteractionEnabled()) return true;
  return false;
}

// Joins the titles in index order, as in "[Cancel|OK]"; a count of zero gives "[]".
std::string buttonList(int count, const std::function<std::string(int)>& title) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    if (i) out += "|";
    out += title(i);
  }
  return out + "]";
}

}  // namespace

// typeid on a reference to a polymorphic object gives its runtime class, so a subclass appears
// under its own name.
std::string Inspector::className(const View& view) { return demangle(typeid(view)); }

std::string Inspector::className(const ViewController& controller) { return demangle(typeid(controller)); }

std::string Inspector::describe(const View& view) {
  std::string out = className(view);
  if (auto controller = view.viewController()) out += " <" + className(*controller) + ">";
  if (view.tag() != 0) out += " #" + std::to_string(view.tag());
  out += " " + toString(view.frame());
  InspectorLine line;
  view.inspect(line);
  // Text the view reported itself wins; the input's text is a fallback, so it is not given twice.
  if (!line.hasText()) {
    if (auto input = const_cast<View&>(view).textInput()) line.text(input->inputText());
  }
  if (view.isFirstResponder()) line.state("first-responder");
  if (takesNoTouches(view)) line.value("touches", "off");
  if (!view.accessibilityLabel().empty()) line.quotedValue("a11y", view.accessibilityLabel());
  return out + line.format();
}

std::string Inspector::describe(const AlertView& alert) {
  // Text inputs follow the buttons in index order, one "input=" each, all on the alert's single
  // line.
  std::string out = "ALERT " + InspectorLine::quote(alert.title()) + " " + InspectorLine::quote(alert.message()) + " " +
                    buttonList(alert.numberOfButtons(), [&](int i) { return alert.buttonTitleAtIndex(i); });
  for (int i = 0; i < alert.numberOfTextInputs(); ++i) out += " input=" + InspectorLine::quote(alert.textAtIndex(i));
  return out;
}

std::string Inspector::describe(const ActionSheet& sheet) {
  return "SHEET " + InspectorLine::quote(sheet.title()) + " " +
         buttonList(sheet.numberOfButtons(), [&](int i) { return sheet.buttonTitleAtIndex(i); });
}

std::string Inspector::describe(const Application::BriefMessage& message) {
  std::string out = "HINT " + InspectorLine::quote(message.text);
  if (!message.picture.empty()) out += " image=" + message.picture;
  return out;
}

std::string Inspector::dump(View& root) {
  // Pending layout is done first, so that the frames printed are the current ones.
  root.layoutIfNeeded();
  std::string out;
  dumpTree(root, 0, out);
  return out;
}

std::string Inspector::dump() {
  auto& app = Application::shared();
  auto window = app.keyWindow();
  // With no key window this line is the entire dump: alerts, sheets and messages are not listed.
  if (!window) return "(no key window)\n";
  std::string out = dump(*window);
  for (auto& alert : app.standingAlerts()) out += describe(*alert) + "\n";
  for (auto& sheet : app.standingSheets()) out += describe(*sheet) + "\n";
  for (auto& message : app.takeBriefMessages()) out += describe(message) + "\n";
  return out;
}

}  // namespace ui
