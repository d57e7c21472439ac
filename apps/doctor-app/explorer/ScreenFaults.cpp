#include "explorer/ScreenFaults.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>

#include <unicode/uniset.h>
#include <unicode/utf8.h>

#include "explorer/NetworkTexts.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Automation.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/TableView.h"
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
  if (view->isHidden() || view->alpha() < 0.01) return;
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
    return std::any_of(before.begin(), before.end(),
                       [&](const auto& told) { return told.first.lock() == view && told.second == text; });
  };
  eachText(window, nullptr, [&](const std::shared_ptr<ui::View>& view, const std::string& text, const ui::View* row) {
    if (networkUp && tellsOfNetworkFailure(text) && !stillShows(view, text))
      out.push_back(networkFailure(text, ui::Inspector::className(*view)));
    if (row && showsNothing(text))
      out.push_back("a row shows a text of blanks alone: " + ui::Inspector::className(*row) + " " +
                    ui::InspectorLine::quote(text));
  });
  if (!networkUp) return out;
  for (const auto& alert : app.standingAlerts())
    for (const auto& text : {alert->title(), alert->message()})
      if (tellsOfNetworkFailure(text)) out.push_back(networkFailure(text, "ALERT"));
  for (const auto& text : briefMessages)
    if (tellsOfNetworkFailure(text)) out.push_back(networkFailure(text, "HINT"));
  return out;
}

namespace {

std::vector<std::pair<char32_t, char32_t>> rangesOf(const icu::UnicodeSet& set) {
  std::vector<std::pair<char32_t, char32_t>> out;
  for (int32_t range = 0; range < set.getRangeCount(); ++range)
    out.emplace_back(static_cast<char32_t>(set.getRangeStart(range)), static_cast<char32_t>(set.getRangeEnd(range)));
  return out;
}

// The characters drawn as nothing by their properties, and those that are no graphic character.
constexpr const char16_t* kPropertyBlanks = u"[[:White_Space:][:Default_Ignorable_Code_Point:]\\u2800]";
constexpr const char16_t* kNoGraphic = u"[^[:L:][:M:][:N:][:P:][:S:][:Zs:]]";

}  // namespace

const std::vector<std::pair<char32_t, char32_t>>& unseenRanges() {
  static const std::vector<std::pair<char32_t, char32_t>> ranges = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet unseen(kPropertyBlanks, status);
    unseen.addAll(icu::UnicodeSet(kNoGraphic, status));
    if (U_FAILURE(status)) return std::vector<std::pair<char32_t, char32_t>>{};
    return rangesOf(unseen);
  }();
  return ranges;
}

const std::vector<std::vector<std::pair<char32_t, char32_t>>>& unseenKinds() {
  static const std::vector<std::vector<std::pair<char32_t, char32_t>>> kinds = [] {
    std::vector<std::vector<std::pair<char32_t, char32_t>>> out;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeSet byProperty(kPropertyBlanks, status);
    if (U_FAILURE(status)) return out;
    for (const auto& range : rangesOf(byProperty)) out.push_back({range});
    for (const char16_t* category : {u"[:Cc:]", u"[:Cf:]", u"[:Co:]", u"[:Cn:]"}) {
      icu::UnicodeSet rest(category, status);
      rest.removeAll(byProperty).remove(0).remove(0xD800, 0xDFFF);
      if (U_SUCCESS(status) && !rest.isEmpty()) out.push_back(rangesOf(rest));
    }
    return out;
  }();
  return kinds;
}

bool showsNothing(std::string_view text) {
  const auto& ranges = unseenRanges();
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    UChar32 point = 0;
    U8_NEXT(text.data(), at, length, point);
    // A broken sequence shows as a replacement character.
    if (point < 0) return false;
    const auto next = std::upper_bound(ranges.begin(), ranges.end(), static_cast<char32_t>(point),
                                       [](char32_t p, const auto& range) { return p < range.first; });
    if (next == ranges.begin() || std::prev(next)->second < static_cast<char32_t>(point)) return false;
  }
  return true;
}

std::vector<std::string> rowsShown() {
  // Every screen's, the screens under the top one included: a send that closes its form shows
  // its row on the screen below.
  std::vector<std::pair<const ui::View*, std::string>> rows;
  auto note = [&](const std::shared_ptr<ui::View>&, const std::string& text, const ui::View* row) {
    if (!row) return;
    auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& known) { return known.first == row; });
    if (at == rows.end()) {
      rows.emplace_back(row, text);
    } else if (at->second.find(text) == std::string::npos) {
      at->second += " | " + text;
    }
  };
  auto window = ui::Application::shared().keyWindow();
  if (!window) return {};
  eachText(window, nullptr, note);
  std::vector<ui::ViewController*> controllers;
  gatherControllers(window->rootViewController(), controllers);
  for (auto* controller : controllers)
    if (controller->isViewLoaded()) eachText(controller->view(), nullptr, note);
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.second);
  return out;
}

int rowsListed() {
  int rows = 0;
  for (const auto& view : ui::automation::frontToBack()) {
    if (!ui::automation::withinReach(*view)) continue;
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(view))
      for (int section = 0; section < table->numberOfSections(); ++section)
        rows += table->numberOfRowsInSection(section);
    else if (auto grid = std::dynamic_pointer_cast<ui::CollectionView>(view))
      for (int section = 0; section < grid->numberOfSections(); ++section)
        rows += grid->numberOfItemsInSection(section);
  }
  return rows;
}

std::string givesAway(std::string_view text, const std::string& name, const std::string& id) {
  if (!name.empty() && text.find(name) != std::string_view::npos) return "the name " + name;
  constexpr std::size_t kShortestRun = 3;
  for (std::size_t at = 0; at < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    const std::string number(text.substr(at, end - at));
    if (number.size() >= kShortestRun && id.find(number) != std::string::npos) return "the digits " + number;
    at = end;
  }
  return {};
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

std::string withoutFigures(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }), text.end());
  return text;
}

}  // namespace exploration
