#pragma once
// What a screen shows that is a fault whatever led to it, read after every command of a walk
// of the demo: the network is up there, so the application's own words for a network failure
// (kNetworkTexts) tell of a reply that broke, wherever they stand (a list's placeholder, an
// alert, a brief message); and a row that shows only blanks holds a text a form should have
// refused. And what the lists show after a send, which the explorer weighs against what they
// showed before it: a row that gives an anonymous writer away, the rows a search found.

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

// The characters that show nothing to a reader, as ranges of code points (first, last), in
// order: white space (Unicode's White_Space, line breaks among them), the default-ignorable code
// points (format marks, joiners, fillers, variation selectors, tags), the braille blank drawn as
// an empty glyph (U+2800), and every character that is no graphic character by the Unicode
// Standard (general category other than letter, mark, number, punctuation, symbol and space
// separator: controls, format characters, private-use and unassigned code points), as ICU tells
// them. Read here, not by the application's own blank rule, which they are to check.
const std::vector<std::pair<char32_t, char32_t>>& unseenRanges();

// The same characters in kinds, each a list of ranges, for drawing a kind at a time so that
// the many do not crowd out the few: each range of White_Space, Default_Ignorable_Code_Point
// and U+2800 a kind of its own, then the controls, the other format characters, the private-use
// and the unassigned code points outside those, a kind each. Without NUL, which nothing typed or
// pasted carries, and without the surrogates, which no text holds.
const std::vector<std::vector<std::pair<char32_t, char32_t>>>& unseenKinds();

// Whether the text shows nothing to a reader: every character of it one of unseenRanges().
bool showsNothing(std::string_view text);

// The texts of each row shown in the key window, a row's texts joined by " | ".
std::vector<std::string> rowsShown();

// How many rows the lists within reach hold, shown or not: what a search found.
int rowsListed();

// What of a writer a row's text gives away: his name, or a run of three or more of the digits
// of his id standing as a number of its own ("匿名医生088" for the id 10088); "" for nothing.
std::string givesAway(std::string_view text, const std::string& name, const std::string& id);

// The texts, " | " between them.
std::string joined(const std::vector<std::string>& parts, const char* separator = " | ");
// The text without its figures (a count or a time in a row changes as the doctor goes).
std::string withoutFigures(std::string text);

}  // namespace exploration
