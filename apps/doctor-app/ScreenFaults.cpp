/*
 * Reads the texts on screen by walking view trees and turns suspicious ones into fault sentences.
 * `networkFailuresStanding` takes a snapshot that a caller can later hand to `faultsShown` as
 * `before`, so that failures already standing then are not told again. Both use the same walk,
 * `eachText`, and the same test, `tellsOfNetworkFailure`.
 */
#include "ScreenFaults.h"

#include <algorithm>
#include <functional>

#include "NetworkTexts.h"
#include "base/Text.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/CollectionViewCell.h"
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace exploration {

namespace {

// Every network text names the network ("网络") or its absence ("无网"): a text without the
// character is passed by at once.
constexpr std::string_view kNet = "网";

bool isRow(const ui::View& view) {
  return dynamic_cast<const ui::TableViewCell*>(&view) || dynamic_cast<const ui::CollectionViewCell*>(&view);
}

// Each shown view below `view` (itself included) that is no text input, with its text and the
// row holding it, if any.
void eachText(const std::shared_ptr<ui::View>& view, const ui::View* row,
              const std::function<void(const std::shared_ptr<ui::View>&, const std::string&, const ui::View*)>& seen) {
  // Returning here drops the whole subtree, so a visible child of a hidden or almost transparent
  // view is not read either.
  if (view->isHidden() || view->alpha() < 0.01) return;
  // The innermost row wins: a cell nested in another cell replaces it for everything below.
  if (isRow(*view)) row = view.get();
  if (!view->textInput()) {
    ui::InspectorLine line;
    view->inspect(line);
    if (line.hasText() && !line.textValue().empty()) seen(view, line.textValue(), row);
  }
  const auto children = view->subviews();
  for (const auto& child : children) eachText(child, row, seen);
}

std::string networkFailure(const std::string& text, const std::string& where) {
  return "a network failure with the network up: " + ui::InspectorLine::quote(text) + " (" + where + ")";
}

void gatherControllers(const std::shared_ptr<ui::ViewController>& controller, std::vector<ui::ViewController*>& out) {
  // A controller may be reached both as a child and as a presented one; the search keeps it listed
  // once and ends any cycle.
  if (!controller || std::find(out.begin(), out.end(), controller.get()) != out.end()) return;
  out.push_back(controller.get());
  for (const auto& child : controller->childViewControllers()) gatherControllers(child, out);
  gatherControllers(controller->presentedViewController(), out);
}

}  // namespace

bool tellsOfNetworkFailure(std::string_view text) {
  if (text.find(kNet) == std::string_view::npos) return false;
  return std::any_of(kNetworkTexts.begin(), kNetworkTexts.end(),
                     [&](std::string_view known) { return text.find(known) != std::string_view::npos; });
}

Told networkFailuresStanding() {
  Told told;
  auto window = ui::Application::shared().keyWindow();
  if (!window) return told;
  auto note = [&](const std::shared_ptr<ui::View>& view, const std::string& text, const ui::View*) {
    if (tellsOfNetworkFailure(text)) told.emplace_back(view, text);
  };
  eachText(window, nullptr, note);
  std::vector<ui::ViewController*> controllers;
  gatherControllers(window->rootViewController(), controllers);
  // Starting at each controller's own view reaches screens that are outside the window or under a
  // hidden ancestor. The check on loading comes first so that `view()` is asked only of
  // controllers that already have one. A view noted twice does no harm, as `before` is only
  // searched for a match.
  for (auto* controller : controllers)
    if (controller->isViewLoaded()) eachText(controller->view(), nullptr, note);
  return told;
}

std::vector<std::string> faultsShown(const std::vector<std::string>& briefMessages, bool networkUp,
                                     const Told& before) {
  std::vector<std::string> out;
  auto& app = ui::Application::shared();
  auto window = app.keyWindow();
  if (!window) return out;
  auto stillShows = [&](const std::shared_ptr<ui::View>& view, const std::string& text) {
    // Both view and text must match: a view that now shows another failure text is told anew, and
    // a destroyed view locks to null, which equals no live view.
    return std::any_of(before.begin(), before.end(),
                       [&](const auto& told) { return told.first.lock() == view && told.second == text; });
  };
  eachText(window, nullptr, [&](const std::shared_ptr<ui::View>& view, const std::string& text, const ui::View* row) {
    if (networkUp && tellsOfNetworkFailure(text) && !stillShows(view, text))
      out.push_back(networkFailure(text, ui::Inspector::className(*view)));
    // Checked with the network down as well. A text of two spaces is told, while an empty one
    // never arrives, since `eachText` skips it.
    if (row && base::text::trimmingWhitespaceAndNewlines(text).empty())
      out.push_back("a row shows a text of blanks alone: " + ui::Inspector::className(*row) + " " +
                    ui::InspectorLine::quote(text));
  });
  if (!networkUp) return out;
  // Alerts and brief messages are not compared with `before`; an alert whose title and message
  // both tell of a failure gives two faults.
  for (const auto& alert : app.standingAlerts())
    for (const auto& text : {alert->title(), alert->message()})
      if (tellsOfNetworkFailure(text)) out.push_back(networkFailure(text, "ALERT"));
  for (const auto& text : briefMessages)
    if (tellsOfNetworkFailure(text)) out.push_back(networkFailure(text, "HINT"));
  return out;
}

}  // namespace exploration
