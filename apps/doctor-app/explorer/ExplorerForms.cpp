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

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>


#include "Account/DoctorInfo.h"
#include "Console.h"
#include "explorer/Explorer.h"
#include "explorer/ExplorerSamples.h"
#include "explorer/ExplorerViews.h"
#include "explorer/ScreenFaults.h"
#include "Tool/ApiReply.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Text.h"
#include "net/Error.h"
#include "net/FormEncoding.h"
#include "net/HttpClient.h"
#include "net/Request.h"
#include "net/Response.h"
#include "services/Feedback.h"
#include "services/im/LoopbackHub.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Automation.h"
#include "ui/Control.h"
#include "ui/DatePicker.h"
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/NavigationController.h"
#include "ui/PickerView.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace automation = ui::automation;
using namespace explorer_samples;

namespace {

// What sends what was typed, where the keyboard's return key does not.
const std::vector<std::string> kSubmitTexts = {"发送", "发布", "发表", "提交", "保存", "搜索", "回复", "评论",
                                               "添加", "确定", "确认", "完成", "登录", "下一步", "绑定"};
// How the picture of such a button is named.
const std::vector<std::string> kSubmitPictures = {"save", "submit", "send"};

// What becomes of a fill, in the words of the report: it went out, or it was none of the form's
// own (blanks where no input takes words).
constexpr const char* kNotItsOwn = "none of its own";
constexpr const char* kInWords = " in words: ";
constexpr const char* kSaidNothing = "refused: nothing said and nothing sent";
// A request a send started that had no answer by the time the send was weighed.
constexpr const char* kNoAnswer = "no answer came";
// A fill typed whose send control was not tapped: gone from where it stood, or not taken by the tap.
constexpr const char* kSendUntapped = "its send not tapped: the control was not met again where it stood";

// The words of the alerts and sheets standing.
std::vector<std::string> standingWords() {
  std::vector<std::string> out;
  auto& app = ui::Application::shared();
  for (const auto& alert : app.standingAlerts()) {
    std::string words = alert->title();
    if (!alert->message().empty()) words += (words.empty() ? "" : " ") + alert->message();
    out.push_back(words);
  }
  for (const auto& sheet : app.standingSheets()) out.push_back(sheet->title());
  return out;
}

// A number typed here is invited by text message: nothing is typed, the empty form is sent.
constexpr const char* kInviteByPhoneTitle = "手机号码添加患者";

// Text inputs of one screen typed into.
constexpr int kMaxInputs = 8;

// What puts a form away rather than sends it, beside its input (a search bar's cancel).
const std::vector<std::string> kLeaveTexts = {"取消", "关闭", "返回"};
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

// Whether a request carries `words` in its address or its body, as a form's parameters carry
// what was typed (escaped or not).
bool carries(const net::Request& request, const std::string& words) {
  for (const std::string* text : {&request.url, &request.body})
    if (text->find(words) != std::string::npos || net::form::unescape(*text).find(words) != std::string::npos)
      return true;
  return false;
}

// Whether the screens on show hold `words` in some text.
bool showsWords(const std::string& words) { return ui::Inspector::dump().find(words) != std::string::npos; }

// How far apart the days chosen in a form's date pickers stand: one after the other.
constexpr double kDaySeconds = 24 * 60 * 60;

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

Explorer::Outgoing Explorer::outgoing() {
  // A message to the makers is kept by the feedback service: its file grows by it.
  std::error_code error;
  const auto feedback = std::filesystem::file_size(services::Feedback::shared()->file(), error);
  return {services::im::LoopbackHub::shared()->messagesSent(), error ? 0 : static_cast<std::uint64_t>(feedback)};
}

Explorer::Answer Explorer::answerOf(const net::Response& response, const std::optional<net::Error>& error) {
  if (error) return {false, error->text};
  if (!response.isSuccessStatus()) return {false, "HTTP " + std::to_string(response.status)};
  // A reply is read as the application reads it: a `code` of 0 is acceptance, any other a
  // refusal in its `msg`; a reply without one (the picture server's), or a file, a page, went
  // through unless it says it refuses.
  const base::Value reply = base::parseJson(response.body);
  if (!reply.is_object()) return {true, {}};
  if (ApiReply::hasCode(reply) ? ApiReply::code(reply) == 0 : !ApiReply::codeRefuses(reply)) return {true, {}};
  const auto words = ApiReply::message(reply);
  return {false, words.empty() ? std::string("a refusal without words") : words};
}

void Explorer::hearAnswers() {
  net::HttpClient::shared().hearCompletions(
      [this](std::uint64_t number, const net::Response& response, const std::optional<net::Error>& error) {
        answers_[number] = answerOf(response, error);
        if (answers_[number].taken) tookHandedBack(number);
        handedBackRequests_.erase(number);
      });
  net::HttpClient::shared().hearStarts([this](std::uint64_t number, const net::Request& request) {
    if (sendCause_ != base::cause::kNone && base::cause::current() == sendCause_) sendRequests_.push_back(number);
    if (!sentWords_.empty() && carries(request, sentWords_)) carryingRequests_.push_back(number);
    // A text handed back to a screen gone since goes nowhere any more.
    std::erase_if(handedBack_, [](const auto& entry) { return entry.second.to.expired(); });
    const auto top = automation::topViewController();
    for (const auto& [id, back] : handedBack_)
      if (top && back.to.lock() == top && carries(request, back.words)) handedBackRequests_[number].push_back(id);
  });
}

void Explorer::tookHandedBack(std::uint64_t number) {
  const auto carried = handedBackRequests_.find(number);
  if (carried == handedBackRequests_.end()) return;
  for (const int id : carried->second) {
    const auto back = handedBack_.find(id);
    if (back == handedBack_.end()) continue;
    wentOut(back->second.form, back->second.fill);
    handedBack_.erase(back);
  }
}

std::string Explorer::sampleOf(const ui::View& input, const ui::automation::InputTraits& traits,
                               const std::string& form) const {
  if (!ownPassword_.empty() && asksOwnPassword(traits, explorer_views::wordsAround(input))) return ownPassword_;
  return sampleFor(traits, form);
}

Explorer::Outgoing Explorer::beginSend(const std::string& typed) {
  said_.clear();
  // What a send is judged by is answered after it began, to the requests it makes itself.
  answers_.clear();
  sendRequests_.clear();
  carryingRequests_.clear();
  // Words, not blanks, are what a request can be seen to carry.
  sentWords_ = exploration::showsNothing(typed) ? std::string() : markOf(typed);
  sendCause_ = base::cause::make();
  sending_.emplace(sendCause_);
  // The rows the form's screen listed before its first fill: a filter lists others.
  if (!formRows_.count(form())) formRows_.emplace(form(), exploration::rowsShown());
  return outgoing();
}

void Explorer::endSend() { sending_.reset(); }

void Explorer::judgeSend(Fill fill, const Outgoing& before) {
  const Outgoing now = outgoing();
  // The service took it: the chat service a message, the feedback service a message to keep, or
  // the API server the send's own request, by its reply: the first its action made that carries
  // what was typed (a post goes after a read of the doctor's own posts), else its first.
  const bool asked = !sendRequests_.empty();
  const auto own = std::find_if(sendRequests_.begin(), sendRequests_.end(), [&](std::uint64_t n) {
    return std::find(carryingRequests_.begin(), carryingRequests_.end(), n) != carryingRequests_.end();
  });
  const auto answer = asked ? answers_.find(own != sendRequests_.end() ? *own : sendRequests_.front()) : answers_.end();
  // Where its own action asked nothing, the request that carries what was typed (the search the
  // screen below makes with it as it comes back) is the one the form was for.
  const bool carried = !asked && std::any_of(carryingRequests_.begin(), carryingRequests_.end(), [&](std::uint64_t n) {
    const auto carrying = answers_.find(n);
    return carrying != answers_.end() && carrying->second.taken;
  });
  const std::string typed = std::exchange(sentWords_, {});
  const bool taken = now.messages != before.messages || now.feedback != before.feedback ||
                     (asked && answer != answers_.end() && answer->second.taken) || carried;
  // A change of the account's password the service took: the walk's own password from now on.
  if (taken && !passwordSent_.empty()) ownPassword_ = passwordSent_;
  passwordSent_.clear();
  if (taken) return wentOut(form(), fill);
  // Refused: in the words the screen said since the send (a brief message, an alert), or by
  // closing the form or leading elsewhere with nothing sent.
  std::vector<std::string> words;
  auto hear = [&](const std::string& text) {
    if (!text.empty() && std::find(words.begin(), words.end(), text) == words.end()) words.push_back(text);
  };
  for (const auto& text : said_) hear(text);
  for (const auto& text : standingWords()) hear(text);
  // Sent and not taken: the service's words, where the screen did not say them.
  if (asked) hear(answer == answers_.end() ? std::string(kNoAnswer) : answer->second.words);
  std::string what = asked ? "refused by the service" : "refused";
  if (!words.empty()) what += kInWords + ("\"" + exploration::joined(words, "\" / \"") + "\"");
  const auto* screen = places_.empty() ? nullptr : places_.back().screen;
  const auto top = automation::topViewController();
  const bool closed = screen && !alive(*screen);
  // Refused by the service, what became of the screen is the application's answer to it. Its
  // words shown on the screen it closed back to were handed back there, not refused: that
  // screen sends them with its own form.
  if (!asked && closed && top && !alertStands() && !typed.empty() && showsWords(typed))
    what = "its send closing it with nothing sent, the text handed back to " + kindOf(*top);
  else if (!asked && screen && top.get() != screen && !alertStands()) {
    what += closed ? ", its send closing it with nothing sent"
                   : ", leading to " + (top ? kindOf(*top) : std::string("nothing")) + " with nothing sent";
    // Closed back to the screen below, which may keep the text out of sight (a clinic
    // application's 治疗范围, sent with the application): the fill goes out if that screen sends it.
    if (closed && top && !typed.empty()) handedBack_[handedBackCount_++] = {form(), fill, typed, top};
  } else if (!asked && words.empty())
    what = exploration::rowsShown() != formRows_[form()] ? what + ": it filters what the screen lists, and nothing goes out"
                                                    : kSaidNothing;
  if (fill == Fill::Sample) learnRule(exploration::joined(words, " "), closed || (words.empty() && top.get() == screen));
  fillOut(fill, what);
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

void Explorer::learnRule(const std::string& refusal, bool closedUnsent) {
  // The sample refused: what the refusal asks of it (a length, the kinds of character, texts
  // that differ), and a change where it closed the form with nothing sent while the input held
  // it already. Sent again so, a few times, while each refusal asks something new.
  Rule asked = ruleIn(refusal);
  asked.changed = closedUnsent && sampleStood_;
  auto& ruled = ruled_[form()];
  const Rule merged = ruled.rule.with(asked);
  if (merged == ruled.rule || ruled.tries >= kRuledTries) return;
  ruled.rule = merged;
  ruled.due = true;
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

void Explorer::checkSent(Fill fill, bool anonymous, const std::vector<std::string>& before,
                         const std::string& command, const std::string& typed) {
  const std::string kind = kindOf(*places_.back().screen);
  if (fill == Fill::Padded) {
    auto way = walk_;
    way.push_back(command);
    paddedFinds_[form()] = {exploration::rowsListed(), way};
  }
  if (fill == Fill::Sample)
    if (auto padding = paddedFinds_.find(form()); padding != paddedFinds_.end()) {
      const int bare = exploration::rowsListed();
      const auto [found, walk] = padding->second;
      paddedFinds_.erase(padding);
      if (found < bare) {
        // The walk is the padded search's, which finds less than the sample alone.
        const auto own = std::exchange(walk_, walk);
        fault("a search padded with white space finds less than the bare one on " + kind + ": " +
              std::to_string(found) + " rows, " + std::to_string(bare) + " without the padding");
        walk_ = own;
      }
    }
  // A row shows the first characters of a long text: it is known by them.
  const std::string mark = markOf(typed);
  const bool words = fill == Fill::Sample || fill == Fill::Long;
  if (!anonymous) {
    if (words && !mark.empty()) ++namedSends_[mark];
    return;
  }
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  const auto rows = exploration::rowsShown();
  auto holds = [&](const std::string& row) { return mark.empty() || row.find(mark) != std::string::npos; };
  // What was typed is no part of the writer's name, even where his name is the same words (a
  // walk that gave him the sample as his name).
  auto givesAway = [&](std::string row) {
    for (auto at = mark.empty() ? std::string::npos : row.find(mark); at != std::string::npos; at = row.find(mark, at))
      row.erase(at, mark.size());
    return exploration::givesAway(row, doctor.realname, doctor.pid);
  };
  // The rows of the text that name the doctor, each text once (a row may stand in two lists):
  // as many as he sent under his name are his named sends', whenever they show.
  std::set<std::string> named;
  for (const auto& row : rows)
    if (holds(row) && !givesAway(row).empty()) named.insert(row);
  const auto sentNamed = namedSends_.find(mark);
  if (!mark.empty() && sentNamed != namedSends_.end() && static_cast<int>(named.size()) <= sentNamed->second) return;
  for (const auto& row : rows) {
    if (!holds(row) || std::find(before.begin(), before.end(), row) != before.end()) continue;
    if (const auto given = givesAway(row); !given.empty())
      fault("an anonymous send from " + kind + " shows " + given + " of its writer: " + ui::InspectorLine::quote(row),
            {command});
  }
}

std::string Explorer::markOf(const std::string& text) {
  // The characters a row of a sent text is known by: a list cuts a long text after its first.
  constexpr std::size_t kMarkLength = 12;
  return base::text::truncatedToUtf16Length(text, kMarkLength);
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
