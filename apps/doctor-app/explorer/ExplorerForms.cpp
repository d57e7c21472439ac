// The explorer's forms: which screens and panels are forms and how each is named, and how their
// fills (ExplorerSamples.h) are typed and sent. Each form (a kind of screen reached one way) is
// sent as it stands (the refusal a user meets first), with blanks, with blanks that show
// nothing, with a text of 5,000 characters, a search with its sample padded by white space, and
// with a sample that leads on, each once, the form opened again by what opened it when one of
// them closed it. It goes by the form's own send control: a word of kSubmitTexts, or a button
// the screen enabled once text stood in its inputs. It counts as sent once one of its fills went
// out so (a request or a chat message left the application) and each of the others went out or
// was refused in words. Offline, only the sample goes. What a send shows is weighed
// (checkSent): a padded search must find what the bare one finds, and an anonymous send must
// give nobody away.
//
// Here: which screens and panels are forms, how each is named and what became of its fills.
// ExplorerFills.cpp types and sends the fills; ExplorerSends.cpp weighs what a send did.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "Account/DoctorInfo.h"
#include "explorer/Explorer.h"
#include "explorer/ExplorerFormsInternal.h"
#include "explorer/ExplorerSamples.h"
#include "explorer/ExplorerViews.h"
#include "explorer/ScreenFaults.h"
#include "ui/Automation.h"
#include "ui/Control.h"
#include "ui/DatePicker.h"
#include "ui/Inspector.h"
#include "ui/NavigationController.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace automation = ui::automation;
using namespace explorer_forms;
using namespace explorer_samples;

namespace {

// How the picture of such a button is named.
const std::vector<std::string> kSubmitPictures = {"save", "submit", "send"};

}  // namespace

bool Explorer::sends(const Candidate& candidate) {
  if (!candidate.rowClass.empty() || candidate.gesture) return false;
  if (std::find(kSubmitTexts.begin(), kSubmitTexts.end(), candidate.label) != kSubmitTexts.end()) return true;
  if (candidate.label.rfind('~', 0) != 0) return false;
  std::string picture = candidate.label.substr(1);
  std::transform(picture.begin(), picture.end(), picture.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(kSubmitPictures.begin(), kSubmitPictures.end(),
                     [&](const std::string& word) { return picture.rfind(word, 0) == 0; });
}

bool Explorer::putsAway(const Candidate& candidate) {
  return candidate.rowClass.empty() && !candidate.gesture &&
         std::find(kLeaveTexts.begin(), kLeaveTexts.end(), candidate.label) != kLeaveTexts.end();
}

bool Explorer::formDue(const std::string& form) const {
  auto sent = formFills_.find(form);
  if (sent == formFills_.end() || sent->second < kFills) return true;
  const auto ruled = ruled_.find(form);
  return ruled != ruled_.end() && ruled->second.due;
}

std::string Explorer::formOf(const ui::ViewController& screen, const std::vector<std::string>& opening) {
  // Forms are told apart by the way they were reached as well: the drug search that shares the
  // news search's screen, the anonymous post that shares the share composer's.
  // Opened by a tap of a step of the walk's own (a send that leads on, a form raised again), it
  // is the form that tap's control opens when tried: named by the control's words.
  // A row that names the screen it opens (a profile's "荣誉（选填）" beside its "个人简介", rows of
  // one kind) opens a form of that name.
  constexpr std::string_view kTap = "tap ";
  const std::string step = opening.empty() ? std::string() : opening.back();
  std::string openedBy = std::exchange(openedBy_, {});
  if (openedBy.empty() && !step.empty() && step == tappedPlace_.first) openedBy = tappedPlace_.second;
  if (openedBy.empty())
    openedBy = step.rfind(kTap, 0) == 0 ? step.substr(kTap.size()) : step;
  else if (!screen.title().empty() && step == std::string(kTap) + screen.title() && openedBy != screen.title())
    openedBy += "|" + screen.title();
  // Opened from the screen under it in its stack, whichever screen the walk stands on: a way out
  // tried on a screen whose walk has ended (a panel left standing over its way back) opens the
  // same form as its walk did.
  std::string from = places_.empty() ? std::string("tab") : kindOf(*places_.back().screen);
  if (const auto navigation = screen.navigationController()) {
    const auto& stack = navigation->viewControllers();
    const auto at = std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == &screen; });
    if (at != stack.end() && at != stack.begin()) from = kindOf(**std::prev(at));
  }
  return kindOf(screen) + "|" + from + "|" + exploration::withoutFigures(openedBy);
}

std::string Explorer::openerOf(const Candidate& candidate) const {
  if (!candidate.rowClass.empty()) return candidate.rowClass;
  // A control of a row shows the record's words (a diagnosis that the form it opens saves): it
  // is told by where it stands in its kind of row, not by what it says.
  const auto view = candidate.view.lock();
  const auto row = view ? explorer_views::enclosingRow(*view) : nullptr;
  return row ? explorer_views::placeInRow(*view, *row) : candidate.label;
}

void Explorer::noteTapped(const std::string& command) {
  // Any tap of the walk may open a form (a control tapped again to bring back what another took
  // away, a panel raised again): where the control stands in its row is taken before the tap.
  tappedPlace_ = {};
  constexpr std::string_view kTap = "tap ";
  if (command.rfind(kTap, 0) != 0) return;
  const std::string target = command.substr(kTap.size());
  auto view = automation::findTarget(target, nullptr);
  if (const auto in = target.rfind(" in "); !view && in != std::string::npos)
    view = automation::findTargetInRow(target.substr(0, in), target.substr(in + 4), nullptr);
  view = explorer_views::owner(view);
  const auto row = view && !explorer_views::isRow(*view) ? explorer_views::enclosingRow(*view) : nullptr;
  if (row) tappedPlace_ = {command, explorer_views::placeInRow(*view, *row)};
}

void Explorer::leftWithFillsDue(const Place& place) {
  // The screen is left, walked or not, and its form, typed into on this visit, still has fills
  // due (its inputs put away by results that took the search's place, its sample to go again):
  // what opened it opens it again for them, as a user comes back to search once more.
  if (sentOn_.count(place.screen) && formFills_.count(place.form) && formDue(place.form)) {
    formLeft_ = true;
    leftForm_ = place.form;
  }
}

Explorer::Exit Explorer::typeInPanel(const std::shared_ptr<ui::ViewController>& screen, const Candidate& trigger,
                                     const Look& before, const Look& after, int depth) {
  // A panel that brings up text inputs (a comment box raised by "写评论", a share card a
  // colleague's row lays over the chooser) is a form of its own beside the screen's, named by
  // the kinds of view its first input stands in up to a screen's view (a reply box that each
  // comment's "对…回复" raises, whatever its words, is one form): the fills of the screen's own
  // inputs (the chooser's search) are none of its. Its fills go first, the panel raised again by
  // its trigger for each; a fill whose send closed the screen under it leaves the trigger due,
  // to raise it again once the screen is.
  if (std::none_of(after.inputs.begin(), after.inputs.end(),
                   [&](const ui::View* input) { return !before.inputs.count(input); }))
    return Exit::Stayed;
  std::string panelKind;
  for (const auto& input : automation::textInputs()) {
    if (!after.inputs.count(input.get()) || before.inputs.count(input.get())) continue;
    panelInputs_.push_back(input);
    if (!panelKind.empty()) continue;
    for (auto view = input; view && !view->viewController(); view = view->superview())
      panelKind += (panelKind.empty() ? "" : "<") + ui::Inspector::className(*view);
  }
  std::erase_if(panelInputs_, [](const std::weak_ptr<ui::View>& raised) { return raised.expired(); });
  // Known by what it says without its figures: a reply button counts the replies it raised.
  panelRaised_[exploration::withoutFigures(wayKey(trigger))] = panelKind;
  const std::size_t at = places_.size() - 1;
  const std::string own = places_[at].form;
  const std::string panelForm = own + "|" + panelKind;
  places_[at].form = panelForm;
  const bool typingBefore = std::exchange(typingPanel_, true);
  const Exit exit = typeIn(screen, depth, trigger.command);
  typingPanel_ = typingBefore;
  places_[at].form = own;
  if (exit != Exit::Stayed && formLeft_ && formDue(panelForm)) tappedKeys_.erase(triedKey(trigger));
  return exit;
}

bool Explorer::formHere() const {
  // Inputs that lie out of reach until a control raises them (a reply bar below the screen, a
  // password panel a refused fingerprint brings up) are not reached yet: what brings them is a
  // form of its own, or reaches the screen's once they stand within reach. A panel's inputs are
  // its form's alone, left standing where its form was done (raised on the doctor's own comment).
  const auto inputs = automation::textInputs();
  return std::any_of(inputs.begin(), inputs.end(), [&](const auto& input) {
    const bool panel = std::any_of(panelInputs_.begin(), panelInputs_.end(),
                                   [&](const std::weak_ptr<ui::View>& raised) { return raised.lock() == input; });
    const auto control = std::dynamic_pointer_cast<ui::Control>(input);
    return (typingPanel_ || !panel) && (!control || control->isEnabled()) && input->isUserInteractionEnabled() &&
           automation::withinReach(*input);
  });
}

void Explorer::fillOut(Fill fill, const std::string& what) {
  fillsOut_[form()] |= 1u << static_cast<int>(fill);
  note(fill, what);
  if (formSent(form())) unsent_.erase(form());
}

void Explorer::wentOut(const std::string& form, Fill fill) {
  const unsigned bit = 1u << static_cast<int>(fill);
  fillsGone_[form] |= bit;
  fillsOut_[form] |= bit;
  if (formSent(form)) unsent_.erase(form);
}

void Explorer::note(Fill fill, const std::string& what) {
  // The refusal in words (the screen's, or the service's) outlasts a later send of the same fill
  // that heard none (the sample sent again by a further control, one that leads elsewhere).
  auto& kept = fillNotes_[form()][static_cast<std::size_t>(fill)];
  if (what.empty() || (kept.find(kInWords) != std::string::npos && what.find(kInWords) == std::string::npos)) return;
  kept = what;
}

std::string Explorer::whyUnsent(const std::string& form) const {
  static const std::array<const char*, kFills> kFillNames = {
      "as it stands", "blanks", "pasted blanks", "drawn blanks", "5,000 characters", "padded", "its sample"};
  const auto notes = fillNotes_.find(form);
  const auto doneAt = fillsOut_.find(form);
  const auto goneAt = fillsGone_.find(form);
  const unsigned done = doneAt == fillsOut_.end() ? 0 : doneAt->second;
  const unsigned gone = goneAt == fillsGone_.end() ? 0 : goneAt->second;
  // The fills that did not go out, grouped by what became of them, in the order of the fills.
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (int fill = 0; fill < kFills; ++fill) {
    if (gone & (1u << fill)) continue;
    std::string what = notes == fillNotes_.end() ? std::string() : notes->second[static_cast<std::size_t>(fill)];
    if (what == kNotItsOwn) continue;
    if (!(done & (1u << fill)) && what.empty()) what = "never tried: the walk did not come back to the form for it";
    if (what.empty()) what = "refused";
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == what; });
    if (group == groups.end()) group = groups.insert(groups.end(), {what, {}});
    group->second.push_back(kFillNames[static_cast<std::size_t>(fill)]);
  }
  std::vector<std::string> parts;
  for (const auto& [what, fills] : groups) parts.push_back(exploration::joined(fills, ", ") + ": " + what);
  return (gone ? std::string() : std::string("nothing was taken; ")) + exploration::joined(parts, "; ");
}

std::vector<std::string> Explorer::sentForms() const {
  std::vector<std::string> out;
  for (const auto& [form, fills] : fillsGone_)
    if (formSent(form)) out.push_back(form);
  return out;
}

bool Explorer::takenInPart(const std::string& form) const {
  const auto gone = fillsGone_.find(form);
  return gone != fillsGone_.end() && gone->second != 0;
}

bool Explorer::formSent(const std::string& form) const {
  const auto done = fillsOut_.find(form);
  const auto gone = fillsGone_.find(form);
  return done != fillsOut_.end() && done->second == kAllFills && gone != fillsGone_.end() && gone->second != 0;
}

const std::string& Explorer::form() const {
  static const std::string none;
  return places_.empty() ? none : places_.back().form;
}
