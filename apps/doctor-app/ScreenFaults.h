#pragma once
// What a screen shows that is a fault whatever led to it, read after every command of a walk
// of the demo: the network is up there, so the application's own words for a network failure
// (kNetworkTexts) tell of a reply that broke, wherever they stand (a list's placeholder, an
// alert, a brief message); and a row that shows only blanks holds a text a form should have
// refused.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {
class View;
}  // namespace ui

namespace exploration {

// Whether the text holds one of the application's texts for a network failure.
bool tellsOfNetworkFailure(std::string_view text);

// Views that tell of a network failure, each with the text it showed.
using Told = std::vector<std::pair<std::weak_ptr<ui::View>, std::string>>;

// Those of every screen alive under the window's root, shown or not: what a walk offline left
// on its screens (a list's placeholder) until they load again.
Told networkFailuresStanding();

// The faults the key window, its standing alerts and `briefMessages` (the texts of the brief
// messages the last command showed) hold now, each said in words: a network failure told while
// `networkUp`, where it stands ("HINT", "ALERT" or the view's class), unless a view of `before`
// still shows what it showed then; and a row showing a text of blanks alone. Text inputs are
// left out: what they hold was typed.
std::vector<std::string> faultsShown(const std::vector<std::string>& briefMessages, bool networkUp,
                                     const Told& before = {});

}  // namespace exploration
