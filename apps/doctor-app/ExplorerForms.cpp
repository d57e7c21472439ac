// The explorer's forms: what it types into a screen's text inputs and how it sends it. Each
// form (a kind of screen reached one way) is sent as it stands (the refusal a user meets
// first), with blanks, with blanks that show nothing (some drawn by the walk's seed from all
// that does), with a text of 5,000 characters, a search with its sample padded by white space,
// and with a sample that leads on, each once, the form opened again by what opened it when one
// of them closed it. It goes by the form's own send control: a word of kSubmitTexts, or a
// button the screen enabled once text stood in its inputs. It counts as sent once one of its
// fills went out so (a request or a chat message left the application) and each of the others
// went out or was refused in words. Offline, only the sample goes. What a send shows is weighed (checkSent): a padded
// search must find what the bare one finds, and an anonymous send must give nobody away.

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <functional>
#include <random>

#include <unicode/utf8.h>

#include "Account/DoctorInfo.h"
#include "Console.h"
#include "Explorer.h"
#include "ScreenFaults.h"
#include "base/Text.h"
#include "net/HttpClient.h"
#include "services/im/LoopbackHub.h"
#include "ui/Automation.h"
#include "ui/Control.h"
#include "ui/InspectorLine.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace automation = ui::automation;

namespace {

// What sends what was typed, where the keyboard's return key does not.
const std::vector<std::string> kSubmitTexts = {"发送", "发布", "发表", "提交", "保存", "搜索", "回复", "评论",
                                               "添加", "确定", "确认", "完成", "登录", "下一步"};
// How the picture of such a button is named.
const std::vector<std::string> kSubmitPictures = {"save", "submit", "send"};

// A number typed here is invited by text message: nothing is typed, the empty form is sent.
constexpr const char* kInviteByPhoneTitle = "手机号码添加患者";

// Text inputs of one screen typed into.
constexpr int kMaxInputs = 8;

// A word the demo's records hold, so that a search finds something.
constexpr const char* kWords = "糖尿病";
constexpr const char* kName = "张伟";
// Blanks as a finger types them: spaces, then the return key, which puts a line break where the
// input takes one.
constexpr const char* kSpaces = "  ";
// Blanks as pasted text carries them: an ideographic space, a zero-width space and a zero-width
// no-break space (a byte-order mark), none of which shows.
constexpr const char* kUnseen = "\u3000\u200B\uFEFF";
// How many characters a drawn blank holds.
constexpr int kDrawnLength = 3;
// White space around a search's words, as a finger leaves it: spaces before, ideographic
// spaces after.
std::string padded(const std::string& words) { return "  " + words + "\u3000\u3000"; }
// What puts a form away rather than sends it, beside its input (a search bar's cancel).
const std::vector<std::string> kLeaveTexts = {"取消", "关闭", "返回"};
// How far up from an input a button beside it is looked for.
constexpr int kBesideLevels = 3;
// What a search is asked for by: its input's return key, placeholder or send control.
constexpr const char* kSearch = "搜索";
// What names a send, or a way to a form, that leaves the writer unnamed.
constexpr const char* kAnonymous = "匿名";
// Words as a doctor writes them at length, and how many characters of them the long fill holds.
constexpr const char* kLongWords = "患者空腹血糖偏高，近三月体重下降，建议调整口服降糖药剂量，控制饮食，每周复查血糖并记录。";
constexpr std::size_t kLongLength = 5000;
// The characters a row of a sent text is known by: a list cuts a long text after its first.
constexpr std::size_t kMarkLength = 12;

// The secret typed into `form`'s secure inputs: the same in all of them (a new password and its
// confirmation), another in each form, so that what a reset form sets is never what a log-in
// form types.
std::string secretFor(const std::string& form) {
  std::uint32_t hash = 2166136261u;
  for (const unsigned char c : form) hash = (hash ^ c) * 16777619u;
  return base::text::format("Abc%05u", static_cast<unsigned>(hash % 100000));
}

// What a user types where an input asks for it, read from what it shows while empty and the
// keyboard it brings. A secret is never a demo account's own, so typing one logs nobody in.
std::string sampleFor(const automation::InputTraits& input, const std::string& form = {}) {
  auto asks = [&](const char* word) { return input.placeholder.find(word) != std::string::npos; };
  using Keyboard = ui::KeyboardType;
  if (input.secure) return secretFor(form);
  if (input.keyboard == Keyboard::PhonePad || asks("手机") || asks("电话")) return "13800000001";
  if (asks("验证码") || asks("邀请码")) return "123456";
  if (input.keyboard == Keyboard::NumberPad || input.keyboard == Keyboard::DecimalPad ||
      input.keyboard == Keyboard::NumbersAndPunctuation || asks("年龄") || asks("金额") || asks("价格"))
    return "30";
  if (input.keyboard == Keyboard::EmailAddress || asks("邮箱")) return "doctor@example.com";
  if (input.keyboard == Keyboard::URL) return "http://example.com";
  if (asks("姓名") || asks("名字")) return kName;
  return kWords;
}

// Whether the input takes words (a name, a text), where blanks and a long text are typed.
bool takesWords(const automation::InputTraits& input) {
  const std::string sample = sampleFor(input);
  return sample == kWords || sample == kName;
}

const std::string& longText() {
  static const std::string text = [] {
    std::string out;
    while (base::text::utf16Length(out) < kLongLength) out += kLongWords;
    return base::text::truncatedToUtf16Length(out, kLongLength);
  }();
  return text;
}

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
  return sent == formFills_.end() || sent->second < kFills;
}

std::string Explorer::drawnBlank(std::uint64_t seed, const std::string& form, int index, bool multiline) {
  // Drawn by kind, then within it: each kind of blank (a filler, a run of tags, the controls,
  // the unassigned code points) stands an equal chance, rather than the many crowding out the few.
  const auto& kinds = exploration::unseenKinds();
  if (kinds.empty()) return kUnseen;
  std::seed_seq seeds{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                      static_cast<std::uint32_t>(std::hash<std::string>{}(form)), static_cast<std::uint32_t>(index)};
  std::mt19937_64 draw(seeds);
  // What breaks a line ends a single line rather than standing in it.
  auto breaksLine = [](char32_t point) {
    return (point >= 0x0A && point <= 0x0D) || point == 0x85 || point == 0x2028 || point == 0x2029;
  };
  std::string blank;
  for (int drawn = 0; drawn < kDrawnLength;) {
    const auto& kind = kinds[draw() % kinds.size()];
    std::uint64_t size = 0;
    for (const auto& [first, last] : kind) size += last - first + 1;
    std::uint64_t at = draw() % size;
    char32_t point = 0;
    for (const auto& [first, last] : kind) {
      if (at <= last - first) {
        point = static_cast<char32_t>(first + at);
        break;
      }
      at -= last - first + 1;
    }
    if (!multiline && breaksLine(point)) continue;
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(point));
    blank.append(bytes, static_cast<std::size_t>(length));
    ++drawn;
  }
  return blank;
}

bool Explorer::formHere() {
  const auto inputs = automation::textInputs();
  return std::any_of(inputs.begin(), inputs.end(), [](const auto& input) {
    const auto control = std::dynamic_pointer_cast<ui::Control>(input);
    return (!control || control->isEnabled()) && input->isUserInteractionEnabled();
  });
}

void Explorer::fillOut(Fill fill) {
  fillsOut_[form()] |= 1u << static_cast<int>(fill);
  if (formSent(form())) unsent_.erase(form());
}

Explorer::Outgoing Explorer::outgoing() {
  return {net::HttpClient::shared().startedCount(), services::im::LoopbackHub::shared()->messagesSent()};
}

void Explorer::judgeSend(Fill fill, const Outgoing& before) {
  if (outgoing() != before) fillsGone_[form()] |= 1u << static_cast<int>(fill);
  fillOut(fill);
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
  const std::string mark = base::text::truncatedToUtf16Length(typed, kMarkLength);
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
    const std::string command = fillCommand(index, sampleFor(traits, form()));
    if (!run(command)) continue;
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
      if (sent == sentBefore) sent = kFills;
      break;
    }
    const auto fill = static_cast<Fill>(sent++);
    const Exit exit = fillAndSend(screen, depth, fill, opening);
    // Closed by what it sent while other fills are due: what opened it opens it again.
    if (sent < kFills && !alive(*screen)) formLeft_ = true;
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
  // A button beside an input, other than one that puts the form away.
  auto beside = [&](const Candidate& candidate) {
    auto view = candidate.view.lock();
    if (!view || candidate.gesture || !candidate.rowClass.empty() || !std::dynamic_pointer_cast<ui::Control>(view) ||
        std::find(kLeaveTexts.begin(), kLeaveTexts.end(), candidate.label) != kLeaveTexts.end())
      return false;
    return !inputsBeside(*view).empty();
  };
  // The form's send controls, its first first.
  auto submitsOf = [&](const Look& now) {
    std::vector<const Candidate*> out;
    auto add = [&](const Candidate& candidate) {
      if (!skipped(candidate.label, screen.get()) && std::find(out.begin(), out.end(), &candidate) == out.end())
        out.push_back(&candidate);
    };
    for (const auto& text : kSubmitTexts)
      for (const auto& candidate : now.candidates)
        if (candidate.label == text && sends(candidate)) add(candidate);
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
    fillOut(fill);
    return Exit::Stayed;
  }
  if (fill == Fill::Padded && !(words && searching)) {
    fillOut(fill);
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
    const Outgoing gone = outgoing();
    if (!tapAndLook(command)) return stop_ ? Exit::Stop : Exit::Stayed;
    judgeSend(fill, gone);
    checkSent(fill, anonymous, before, command, typedWords);
    return afterAction(screen, {command}, depth);
  };
  if (fill == Fill::Empty) {
    // First sent as it stands, before anything is typed: the refusal a user meets.
    const Look now = look(kind);
    if (const auto submits = submitsOf(now); !submits.empty()) return send(submits.front()->command, submits.front()->label);
  }
  int typed = 0;
  auto sendKey = ui::ReturnKeyType::Default;
  bool multiline = false;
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
      opening.insert(index);
      if (auto exit = afterAction(screen, {touch}, depth); exit != Exit::Stayed) return exit;
      continue;
    }
    if (!input->isFirstResponder()) continue;
    // A search that goes by the return key: first with nothing typed. A line of text may send
    // by it too; in a text view it only breaks the line.
    if (fill == Fill::Empty) {
      if (traits.multiline && !returnSends(traits.returnKey)) continue;
      return send("return", "");
    }
    const bool wordsHere = takesWords(traits);
    const std::string sample = sampleFor(traits, form);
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
  if (fill == Fill::Empty && !stop_ && automation::topViewController() == screen && !alertStands()) fillOut(fill);
  if (!typed || stop_ || automation::topViewController() != screen || alertStands()) return Exit::Stayed;
  const Look now = look(kind);
  const auto submits = submitsOf(now);
  auto submit = submits.empty() ? submits.end() : submits.begin();
  if (!by.empty())
    submit = std::find_if(submits.begin(), submits.end(), [&](const Candidate* c) { return c->label == by; });
  if (returnSends(sendKey) || (submit == submits.end() && by.empty())) {
    // No control of its own: a line sends by its return key, a text view has no way to send.
    if (!returnSends(sendKey) && multiline) return Exit::Stayed;
    return send("return", "");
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
    gone = outgoing();
    if (anonymous) rowsBefore = exploration::rowsShown();
  };
  const Candidate candidate = **submit;
  afterTap_ = [&, anonymous] {
    judgeSend(fill, gone);
    checkSent(fill, anonymous, rowsBefore, candidate.command, typedWords);
  };
  Look before;
  bool reached = false;
  const Exit exit = tapCandidate(screen, candidate, depth, &before, &reached);
  beforeTap_ = {};
  afterTap_ = {};
  return exit;
}
