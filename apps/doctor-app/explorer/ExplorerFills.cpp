// The explorer's fills typed into a form and sent, each by the form's own send control: the
// pickers chosen first, the samples typed, a send control met outside its form's fills
// (ExplorerForms.cpp).

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "Account/DoctorInfo.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Text.h"
#include "explorer/Explorer.h"
#include "explorer/ExplorerFormsInternal.h"
#include "explorer/ExplorerSamples.h"
#include "explorer/ExplorerViews.h"
#include "explorer/ScreenFaults.h"
#include "ui/Automation.h"
#include "ui/Control.h"
#include "ui/DatePicker.h"
#include "ui/InspectorLine.h"
#include "ui/PickerView.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace automation = ui::automation;
using namespace explorer_forms;
using namespace explorer_samples;

namespace {

// A fill typed whose send control was not tapped: gone from where it stood, or not taken by the tap.
constexpr const char* kSendUntapped = "its send not tapped: the control was not met again where it stood";

// A number typed here is invited by text message: nothing is typed, the empty form is sent.
constexpr const char* kInviteByPhoneTitle = "手机号码添加患者";

// Text inputs of one screen typed into.
constexpr int kMaxInputs = 8;

// How far up from an input a button beside it is looked for.
constexpr int kBesideLevels = 3;

// What a search is asked for by: its input's return key, placeholder or send control.
constexpr const char* kSearch = "搜索";

// What names a send, or a way to a form, that leaves the writer unnamed.
constexpr const char* kAnonymous = "匿名";

// A return key that sends what was typed, rather than only ending the line.
bool returnSends(ui::ReturnKeyType key) {
  using Key = ui::ReturnKeyType;
  return key == Key::Search || key == Key::Send || key == Key::Go || key == Key::Join || key == Key::Google ||
         key == Key::Yahoo || key == Key::Route;
}

// The console's line that fills input `index` with `text`: quoted where white space or a line
// break would not survive a line as it stands.
std::string fillCommand(int index, const std::string& text) {
  const bool plain = base::text::trimmingWhitespaceAndNewlines(text) == text && text.find_first_of("\n\t") ==
                     std::string::npos && text.rfind('"', 0) != 0 && !exploration::showsNothing(text);
  return "field " + std::to_string(index) + " " + (plain ? text : ui::InspectorLine::quote(text));
}

// The indices (in automation::textInputs()) of the inputs within reach that `control` stands
// beside: it lies in the nearest view holding the input that holds controls too (the comment
// box's "实名发表" and "匿名发表", a share card's "发送" beside its note).
std::vector<int> inputsBeside(const ui::View& control) {
  std::vector<int> out;
  const auto inputs = automation::textInputs();
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    const auto& input = inputs[index];
    if (!automation::withinReach(*input) || !automation::tappable(input)) continue;
    auto holder = input->superview();
    for (int up = 0; up < kBesideLevels && holder; ++up, holder = holder->superview()) {
      if (control.isDescendantOf(*holder)) {
        out.push_back(static_cast<int>(index));
        break;
      }
      const auto& children = holder->subviews();
      const bool holdsControls = std::any_of(children.begin(), children.end(), [&](const auto& child) {
        return child != input && std::dynamic_pointer_cast<ui::Control>(child) && !child->textInput();
      });
      if (holdsControls) break;
    }
  }
  return out;
}

// Whether the control is a part of a text input (its clear button).
bool partOfInput(const ui::View& control) {
  for (auto up = control.superview(); up; up = up->superview())
    if (up->textInput()) return true;
  return false;
}

// How far apart the days chosen in a form's date pickers stand: one after the other.
constexpr double kDaySeconds = 24 * 60 * 60;

}  // namespace

std::string Explorer::sampleOf(const ui::View& input, const ui::automation::InputTraits& traits,
                               const std::string& form) const {
  if (!ownPassword_.empty() && asksOwnPassword(traits, explorer_views::wordsAround(input))) return ownPassword_;
  return sampleFor(traits, form);
}

Explorer::Exit Explorer::chooseInPickers(const std::shared_ptr<ui::ViewController>& screen, int depth) {
  // A user chooses in each picker the form shows before he sends it: in a date picker a day
  // after today, each picker the day after the one above it (a range of days reads from top to
  // bottom); in a picker view the row after the one above it chose, from its second.
  // The pickers as the console numbers them, the form's screen being the top one.
  std::vector<std::string> choices;
  int dayPicker = 0;
  for (const auto& picker : automation::visibleDatePickers()) {
    const int index = dayPicker++;
    if (picker->datePickerMode() == ui::DatePicker::Mode::Time) continue;
    const base::DateFormatter day("yyyy-MM-dd", picker->locale(), picker->timeZone());
    const auto chosen = base::Date::now().addingTimeInterval(kDaySeconds * (index + 1));
    choices.push_back("date " + std::to_string(index) + " " + day.stringFromDate(chosen));
  }
  int wheel = 0;
  for (const auto& picker : automation::visiblePickerViews()) {
    const int index = wheel++;
    const int rows = picker->numberOfComponents() > 0 ? picker->numberOfRowsInComponent(0) : 0;
    if (rows < 2) continue;
    const std::string title = picker->titleForRow(std::min(index + 1, rows - 1), 0);
    if (!title.empty() && explorer_views::nameable(title)) choices.push_back("pick " + std::to_string(index) + " " + title);
  }
  for (const auto& choice : choices) {
    if (stop_) return Exit::Stop;
    if (!tapAndLook(choice)) continue;
    if (automation::topViewController() != screen || alertStands() || windowRoot() != root_)
      return afterAction(screen, {choice}, depth);
    walk_.push_back(choice);
  }
  return stop_ ? Exit::Stop : Exit::Stayed;
}

bool Explorer::typesNothing(const std::shared_ptr<ui::ViewController>& screen, const Look& now) const {
  // Nothing is typed where it would go to someone outside (a friend request's greeting, a
  // number invited by text message).
  return screen->title() == kInviteByPhoneTitle ||
         std::any_of(now.candidates.begin(), now.candidates.end(),
                     [&](const Candidate& c) { return skipped(c.label, screen.get()); });
}

Explorer::Exit Explorer::fillBeforeSend(const std::shared_ptr<ui::ViewController>& screen, const Candidate& candidate,
                                        int depth) {
  const auto view = candidate.view.lock();
  if (!view || !sends(candidate) || !std::dynamic_pointer_cast<ui::Control>(view)) return Exit::Stayed;
  // Where one of them is empty, the form's sample goes into each, as its own fill types it: a
  // secret left in a log-in by an earlier one (a password remembered after a reset) is typed
  // over, so that the sample logs nobody in.
  const auto inputs = automation::textInputs();
  const std::vector<int> beside = inputsBeside(*view);
  if (std::none_of(beside.begin(), beside.end(), [&](int index) {
        auto* text = inputs[static_cast<std::size_t>(index)]->textInput();
        return text && text->inputText().empty();
      }) ||
      typesNothing(screen, look(kindOf(*screen))))
    return Exit::Stayed;
  for (const int index : beside) {
    if (stop_) return Exit::Stop;
    const auto now = automation::textInputs();
    if (index >= static_cast<int>(now.size())) break;
    const auto traits = automation::inputTraits(*now[static_cast<std::size_t>(index)]);
    // A finger on the input first, as for a fill: one that opens a screen of its own shows it.
    const std::string touch = "field " + std::to_string(index);
    if (!tapAndLook(touch)) continue;
    if (automation::topViewController() != screen || alertStands() || windowRoot() != root_)
      return afterAction(screen, {touch}, depth);
    const std::string sample = sampleOf(*now[static_cast<std::size_t>(index)], traits, form());
    const std::string command = fillCommand(index, sample);
    if (!run(command)) continue;
    if (takesWords(traits) && !sample.empty()) ownMarks_.insert(markOf(sample));
    if (automation::topViewController() != screen || alertStands() || windowRoot() != root_)
      return afterAction(screen, {command}, depth);
  }
  return stop_ ? Exit::Stop : Exit::Stayed;
}

Explorer::Exit Explorer::typeIn(const std::shared_ptr<ui::ViewController>& screen, int depth, const std::string& raise) {
  const std::string kind = kindOf(*screen);
  const std::string form = this->form();
  if (!formDue(form) || !formHere()) return Exit::Stayed;
  sentOn_.insert(screen.get());
  int& sent = formFills_[form];
  // Offline (the second start's first pass) every send fails alike: the sample alone, the
  // first start having sent each fill online.
  if (!networkUp_)
    for (; sent < static_cast<int>(Fill::Sample); ++sent) fillOut(static_cast<Fill>(sent));
  if (typesNothing(screen, look(kind))) {
    sent = kFills;
    return Exit::Stayed;
  }
  // Reached, and not sent until one of its fills went out and the others went out or were
  // refused. Offline nothing goes out: what the first start sent is not reached again.
  if (networkUp_ && !formSent(form)) unsent_.emplace(form, walk_);
  std::set<int> opening;
  auto reached = [] {
    const auto inputs = automation::textInputs();
    return std::any_of(inputs.begin(), inputs.end(),
                       [](const auto& input) { return automation::withinReach(*input) && automation::tappable(input); });
  };
  // A panel that a fill put away is raised again for the next.
  auto raised = [&] {
    if (reached()) return true;
    if (raise.empty()) return false;
    // Only where what raised it stands within reach now (a row's reply button that a reload took away).
    const Look now = look(kind);
    if (std::none_of(now.candidates.begin(), now.candidates.end(), [&](const Candidate& c) { return c.command == raise; }))
      return false;
    return tapAndLook(raise) && automation::topViewController() == screen && !alertStands() && reached();
  };
  const int sentBefore = sent;
  while (sent < kFills && !stop_) {
    if (!raised()) {
      // A send that put the inputs out of reach (results laid over a search) leaves the rest
      // of the fills due: the walk of the screen may bring the inputs back, and what does is
      // what raises them for the next. Met with no fill sent since, the form is done.
      for (int due = sent; due < kFills; ++due) note(static_cast<Fill>(due), "its inputs out of reach");
      // Met with no fill sent since, a screen's form begun on an earlier visit (results in its
      // input's place) waits for the screen to be opened again, a few times at most; else, and
      // for a panel, it is done.
      if (sent == sentBefore) {
        if (sent > 0 && raise.empty() && awayVisits_[form]++ < kAwayVisits)
          awayOn_.insert(screen.get());
        else
          sent = kFills;
      }
      break;
    }
    const auto fill = static_cast<Fill>(sent++);
    awayVisits_[form] = 0;
    const std::string signedIn = DoctorInfo::doctorInfo().pid;
    const Exit exit = fillAndSend(screen, depth, fill, opening);
    // Closed by what it sent while other fills are due: what opened it opens it again.
    if (formDue(form) && !alive(*screen)) {
      formLeft_ = true;
      leftForm_ = form;
    }
    // A send that signed in (a log-in a remembered pair fills): the walk goes on signed in,
    // where nothing leads to the form again.
    if (formDue(form) && signedIn.empty() && !DoctorInfo::doctorInfo().pid.empty())
      for (int due = sent; due < kFills; ++due)
        note(static_cast<Fill>(due),
             "never tried: a fill before it signed in, and nothing leads to the form once signed in");
    if (exit != Exit::Stayed) return exit;
    // A refusal that asks first, or a screen laid over the form: the walk of the screen
    // answers it, then sends the next fill.
    if (automation::topViewController() != screen || alertStands()) return Exit::Stayed;
  }
  // The sample again by each further send control of the form's own (anonymously, after under
  // the writer's name).
  for (const auto& by : std::exchange(moreSends_, {})) {
    if (stop_ || automation::topViewController() != screen || alertStands() || !raised()) break;
    if (auto exit = fillAndSend(screen, depth, Fill::Sample, opening, by); exit != Exit::Stayed) return exit;
  }
  // The sample again, keeping what its refusal asked (a length, the kinds of character, texts
  // that differ, a change).
  auto& ruled = ruled_[form];
  while (sent >= kFills && ruled.due && !stop_) {
    if (automation::topViewController() != screen || alertStands() || !raised()) break;
    ruled.due = false;
    ++ruled.tries;
    const Exit exit = fillAndSend(screen, depth, Fill::Sample, opening);
    if (formDue(form) && !alive(*screen)) {
      formLeft_ = true;
      leftForm_ = form;
    }
    if (exit != Exit::Stayed) return exit;
  }
  // A screen whose every input opened a screen of its own (a search bar that leads to the
  // search) has nothing to send here: it is no form left unsent.
  if (!formSent(form) && !opening.empty() && automation::topViewController() == screen &&
      opening.size() >= automation::textInputs().size())
    unsent_.erase(form);
  return stop_ ? Exit::Stop : Exit::Stayed;
}

Explorer::Exit Explorer::fillAndSend(const std::shared_ptr<ui::ViewController>& screen, int depth, Fill fill,
                                     std::set<int>& opening, const std::string& by) {
  const std::string kind = kindOf(*screen);
  const std::string form = this->form();
  // What is typed is part of the way to what the send brings: the walks of its faults hold it.
  struct Typed {
    std::vector<std::string>& walk;
    std::size_t mark;
    ~Typed() { walk.resize(mark); }
  } typedSoFar{walk_, walk_.size()};
  // The controls the screen holds disabled while nothing is typed: one it enables once text
  // stands in its inputs is the form's own send control, whatever its word.
  std::vector<std::weak_ptr<ui::View>> disabled;
  for (const auto& view : automation::frontToBack())
    if (auto control = std::dynamic_pointer_cast<ui::Control>(view); control && !control->isEnabled())
      disabled.push_back(control);
  // Known once found: text the last fill left in the inputs may have enabled it already.
  auto& ownSends = formSends_[form];
  auto enabledByTyping = [&](const Candidate& candidate) {
    auto view = candidate.view.lock();
    if (!view || candidate.gesture || !candidate.rowClass.empty()) return false;
    if (ownSends.count(candidate.label)) return true;
    if (std::none_of(disabled.begin(), disabled.end(), [&](const auto& was) { return was.lock() == view; }))
      return false;
    ownSends.insert(candidate.label);
    return true;
  };
  // A button beside an input, other than one that puts the form away or is a part of the input
  // itself (a field's clear button).
  auto beside = [&](const Candidate& candidate) {
    auto view = candidate.view.lock();
    if (!view || candidate.gesture || !candidate.rowClass.empty() || !std::dynamic_pointer_cast<ui::Control>(view) ||
        std::find(kLeaveTexts.begin(), kLeaveTexts.end(), candidate.label) != kLeaveTexts.end() || partOfInput(*view))
      return false;
    return !inputsBeside(*view).empty();
  };
  // A button that stands in a row of the form with some of its inputs but not all of them, with
  // no send's word (a code's "获取验证码" beside the phone), helps fill the form in: it is none of
  // its sends where the form has one of its own.
  auto helper = [&](const Candidate& candidate) {
    auto view = candidate.view.lock();
    auto row = view ? view->superview() : nullptr;
    if (!row || sends(candidate)) return false;
    // The form's inputs: a panel's own where a panel is typed into, else all within reach.
    long inRow = 0, all = 0;
    for (const auto& input : automation::textInputs()) {
      const bool panel = std::any_of(panelInputs_.begin(), panelInputs_.end(),
                                     [&](const std::weak_ptr<ui::View>& raised) { return raised.lock() == input; });
      if (!automation::withinReach(*input) || !automation::tappable(input) || (typingPanel_ && !panel)) continue;
      ++all;
      if (input->isDescendantOf(*row)) ++inRow;
    }
    return inRow > 0 && inRow < all;
  };
  // The form's send controls, its first first.
  auto submitsOf = [&](const Look& now) {
    // A send of its own: a button with a send's word or picture. Where there is one, the form is
    // judged by it, never by a helper beside a field.
    const bool ownSend = std::any_of(now.candidates.begin(), now.candidates.end(), [&](const Candidate& candidate) {
      return sends(candidate) && !skipped(candidate.label, screen.get());
    });
    std::vector<const Candidate*> out;
    auto add = [&](const Candidate& candidate) {
      if (!skipped(candidate.label, screen.get()) && !(ownSend && helper(candidate)) &&
          std::find(out.begin(), out.end(), &candidate) == out.end())
        out.push_back(&candidate);
    };
    // The word's own button beside the inputs first (a comment bar's "评论", not the rows' "评论"
    // that raise it), then one elsewhere on the screen.
    for (const bool near : {true, false})
      for (const auto& text : kSubmitTexts)
        for (const auto& candidate : now.candidates)
          if (candidate.label == text && sends(candidate) && (!near || beside(candidate))) add(candidate);
    for (const auto& candidate : now.candidates)
      if (enabledByTyping(candidate)) add(candidate);
    for (const auto& candidate : now.candidates)
      if (sends(candidate)) add(candidate);
    for (const auto& candidate : now.candidates)
      if (beside(candidate)) add(candidate);
    return out;
  };
  // Stays on the screen after a step, or walks where the step led and comes back.
  auto step = [&](const std::string& command) {
    if (!tapAndLook(command)) return stop_ ? Exit::Stop : Exit::Stayed;
    return afterAction(screen, {command}, depth);
  };
  auto away = [&] { return automation::topViewController() != screen || alertStands() || windowRoot() != root_; };
  const auto inputs = automation::textInputs();
  const bool words = std::any_of(inputs.begin(), inputs.end(), [](const auto& input) {
    return takesWords(automation::inputTraits(*input));
  });
  const bool searching = std::any_of(inputs.begin(), inputs.end(), [](const auto& input) {
    const auto traits = automation::inputTraits(*input);
    return traits.returnKey == ui::ReturnKeyType::Search || traits.placeholder.find(kSearch) != std::string::npos;
  });
  // Blanks, the long text and the padding go only where words go (the padding on a search): a
  // form without such an input has no further fill than its sample.
  if ((fill == Fill::Blank || fill == Fill::Unseen || fill == Fill::Drawn || fill == Fill::Long) && !words) {
    fillOut(fill, kNotItsOwn);
    return Exit::Stayed;
  }
  if (fill == Fill::Padded && !(words && searching)) {
    fillOut(fill, kNotItsOwn);
    return Exit::Stayed;
  }
  // A send under no name: by a control that says so, or on a form reached by one.
  const bool anonymousForm = screen->title().find(kAnonymous) != std::string::npos ||
                             form.find(kAnonymous) != std::string::npos;
  // The words typed, that the rows of the send hold.
  std::string typedWords;
  // Sends by the command, what the screen showed before it weighed against what it shows after.
  auto send = [&](const std::string& command, const std::string& label) {
    fillOut(fill);
    const bool anonymous = anonymousForm || label.find(kAnonymous) != std::string::npos;
    const auto before = anonymous ? exploration::rowsShown() : std::vector<std::string>{};
    const Outgoing gone = beginSend(typedWords);
    const bool tapped = tapAndLook(command);
    endSend();
    if (!tapped) {
      note(fill, kSendUntapped);
      return stop_ ? Exit::Stop : Exit::Stayed;
    }
    judgeSend(fill, gone);
    checkSent(fill, anonymous, before, command, typedWords);
    return afterAction(screen, {command}, depth);
  };
  // An input whose return key sends (a search) is the form's way to send: a button beside it
  // (a chooser of the field searched) is none of its sends.
  const bool byReturn = std::any_of(inputs.begin(), inputs.end(), [](const auto& input) {
    const auto traits = automation::inputTraits(*input);
    return automation::withinReach(*input) && automation::tappable(input) && returnSends(traits.returnKey);
  });
  if (fill == Fill::Empty && !byReturn) {
    // First sent as it stands, before anything is typed: the refusal a user meets.
    const Look now = look(kind);
    if (const auto submits = submitsOf(now); !submits.empty()) return send(submits.front()->command, submits.front()->label);
  }
  // Pressed with the focus in an input, as a finger does: the input typed last takes it again
  // where the screen put it away.
  int focused = -1;
  auto pressReturn = [&] {
    const auto now = automation::textInputs();
    const bool focus = std::any_of(now.begin(), now.end(), [](const auto& input) { return input->isFirstResponder(); });
    if (!focus && focused >= 0) {
      const std::string touch = "field " + std::to_string(focused);
      if (!tapAndLook(touch)) return stop_ ? Exit::Stop : Exit::Stayed;
      if (away()) return afterAction(screen, {touch}, depth);
      walk_.push_back(touch);
    }
    return send("return", "");
  };
  int typed = 0;
  auto sendKey = ui::ReturnKeyType::Default;
  bool multiline = false;
  // What the form's refusals asked of its sample, and the secret of the secure input before.
  const Rule rule = fill == Fill::Sample ? ruled_[form].rule : Rule{};
  std::string secret;
  bool ownTyped = false;
  passwordSent_.clear();
  sampleStood_ = false;
  for (int index = 0; index < kMaxInputs && !stop_; ++index) {
    if (automation::topViewController() != screen) return alive(*screen) ? Exit::Stayed : Exit::Left;
    const auto inputs = automation::textInputs();
    if (index >= static_cast<int>(inputs.size())) break;
    const auto input = inputs[static_cast<std::size_t>(index)];
    // An input under something else, or disabled, is out of a finger's reach; one whose touch
    // opened a screen of its own has shown it.
    if (!automation::tappable(input) || opening.count(index)) continue;
    const auto traits = automation::inputTraits(*input);
    // A finger on the input first: a field that opens a screen of its own shows it.
    const std::string touch = "field " + std::to_string(index);
    if (!tapAndLook(touch)) continue;
    if (away()) {
      formLeft_ = false;
      const Exit exit = afterAction(screen, {touch}, depth);
      // The screen it opened was left with fills of its form due: the next fill's touch opens
      // it again.
      if (!std::exchange(formLeft_, false)) opening.insert(index);
      if (exit != Exit::Stayed) return exit;
      continue;
    }
    if (!input->isFirstResponder()) continue;
    focused = index;
    // A search that goes by the return key: first with nothing typed. A line of text may send
    // by it too; in a text view it only breaks the line.
    if (fill == Fill::Empty) {
      if (traits.multiline && !returnSends(traits.returnKey)) continue;
      return pressReturn();
    }
    const bool wordsHere = takesWords(traits);
    // What the input held when the screen was entered, before any fill.
    const auto& held = places_.back().held;
    const std::string stood = index < static_cast<int>(held.size()) ? held[static_cast<std::size_t>(index)] : std::string();
    std::string sample = sampleOf(*input, traits, form);
    const bool own = traits.secure && sample == ownPassword_ && !ownPassword_.empty();
    // Secrets that may not be the same (an old password and a new one): each input its own, an
    // input that asks for the one before it again repeating it.
    if (traits.secure && !own && rule.distinct)
      sample = asksAgain(traits) && !secret.empty() ? secret : secretFor(form, index);
    if (traits.secure && !own) secret = sample;
    // The account's password typed beside another secret: the other is the password it sets.
    if (own) ownTyped = true;
    if (fill == Fill::Sample && !own) {
      sample = keeping(rule, sample, stood);
      if (wordsHere && sample == stood) sampleStood_ = true;
    }
    std::string text = sample;
    if (wordsHere && fill == Fill::Blank) text = kSpaces;
    if (wordsHere && fill == Fill::Unseen) text = kUnseen;
    if (wordsHere && fill == Fill::Drawn) text = drawnBlank(form, index, traits.multiline);
    if (wordsHere && fill == Fill::Long) text = longText();
    if (wordsHere && fill == Fill::Padded) text = padded(sample);
    const std::string command = fillCommand(index, text);
    if (!run(command)) continue;
    ++typed;
    if (wordsHere) typedWords = text;
    // What the doctor writes is his own record wherever it shows, under his name or none.
    if (wordsHere && (fill == Fill::Sample || fill == Fill::Long) && !text.empty()) ownMarks_.insert(markOf(text));
    sendKey = traits.returnKey;
    multiline = traits.multiline;
    if (away()) {
      if (auto exit = afterAction(screen, {command}, depth); exit != Exit::Stayed) return exit;
      continue;
    }
    walk_.push_back(command);
    // The line break after the spaces, where the input takes one (a line's return key sends).
    if (wordsHere && fill == Fill::Blank && traits.multiline && !returnSends(traits.returnKey)) {
      if (auto exit = step("return"); exit != Exit::Stayed) return exit;
      if (away()) return Exit::Stayed;
      walk_.push_back("return");
    }
  }
  // Left empty, a form that offers nothing to send it by has refused it.
  if (fill == Fill::Empty && !stop_ && automation::topViewController() == screen && !alertStands())
    fillOut(fill, "nothing to send it by");
  if (!typed || stop_ || automation::topViewController() != screen || alertStands()) return Exit::Stayed;
  if (ownTyped) passwordSent_ = secret;
  if (auto exit = chooseInPickers(screen, depth); exit != Exit::Stayed || away()) return exit;
  const Look now = look(kind);
  const auto submits = submitsOf(now);
  auto submit = submits.empty() ? submits.end() : submits.begin();
  if (!by.empty())
    submit = std::find_if(submits.begin(), submits.end(), [&](const Candidate* c) { return c->label == by; });
  if (returnSends(sendKey) || (submit == submits.end() && by.empty())) {
    // No control of its own: a line sends by its return key, a text view has no way to send.
    if (!returnSends(sendKey) && multiline) return Exit::Stayed;
    return pressReturn();
  }
  if (submit == submits.end()) return Exit::Stayed;
  if (fill == Fill::Sample && by.empty())
    for (auto other = std::next(submit); other != submits.end(); ++other)
      if (enabledByTyping(**other) || beside(**other)) moreSends_.push_back((*other)->label);
  if (fill != Fill::Sample || !by.empty()) return send((*submit)->command, (*submit)->label);
  // The sample leads on: its send is tried as a control of the screen, and walked where it leads.
  const bool anonymous = anonymousForm || (*submit)->label.find(kAnonymous) != std::string::npos;
  std::vector<std::string> rowsBefore;
  fillOut(fill);
  Outgoing gone;
  beforeTap_ = [&] {
    gone = beginSend(typedWords);
    if (anonymous) rowsBefore = exploration::rowsShown();
  };
  const Candidate candidate = **submit;
  bool judged = false;
  afterTap_ = [&, anonymous] {
    judged = true;
    endSend();
    judgeSend(fill, gone);
    checkSent(fill, anonymous, rowsBefore, candidate.command, typedWords);
  };
  Look before;
  bool reached = false;
  const Exit exit = tapCandidate(screen, candidate, depth, &before, &reached);
  beforeTap_ = {};
  afterTap_ = {};
  if (!judged) note(fill, kSendUntapped);
  return exit;
}
