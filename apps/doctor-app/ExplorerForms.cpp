// The explorer's forms: what it types into a screen's text inputs and how it sends it. Each
// kind of form is sent as it stands (the refusal a user meets first), with blanks, with a text
// of 5,000 characters, and with a sample that leads on, each once, the form opened again by
// what opened it when one of them closed it. Offline, only the sample goes.

#include <algorithm>
#include <cctype>

#include "Explorer.h"
#include "base/Text.h"
#include "ui/Automation.h"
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
// Words as a doctor writes them at length, and how many characters of them the long fill holds.
constexpr const char* kLongWords = "患者空腹血糖偏高，近三月体重下降，建议调整口服降糖药剂量，控制饮食，每周复查血糖并记录。";
constexpr std::size_t kLongLength = 5000;

// What a user types where an input asks for it, read from what it shows while empty and the
// keyboard it brings. A secret is never a demo account's own, so typing one changes nothing.
std::string sampleFor(const automation::InputTraits& input) {
  auto asks = [&](const char* word) { return input.placeholder.find(word) != std::string::npos; };
  using Keyboard = ui::KeyboardType;
  if (input.secure) return "Abc12345";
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
                     std::string::npos && text.rfind('"', 0) != 0;
  return "field " + std::to_string(index) + " " + (plain ? text : ui::InspectorLine::quote(text));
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

bool Explorer::formDue(const std::string& kind) const {
  auto sent = formFills_.find(kind);
  return sent == formFills_.end() || sent->second < kFills;
}

Explorer::Exit Explorer::typeIn(const std::shared_ptr<ui::ViewController>& screen, int depth) {
  const std::string kind = kindOf(*screen);
  if (!formDue(kind) || automation::textInputs().empty()) return Exit::Stayed;
  int& sent = formFills_[kind];
  // Offline (the second start's first pass) every send fails alike: the sample alone, as the
  // pass online after it sends each fill again.
  if (!networkUp_) sent = std::max(sent, static_cast<int>(Fill::Sample));
  const Look first = look(kind);
  // Nothing is typed where it would go to someone outside (a friend request's greeting, a
  // number invited by text message).
  if (screen->title() == kInviteByPhoneTitle ||
      std::any_of(first.candidates.begin(), first.candidates.end(),
                  [&](const Candidate& c) { return skipped(c.label, screen.get()); })) {
    sent = kFills;
    return Exit::Stayed;
  }
  std::set<int> opening;
  while (sent < kFills && !stop_) {
    const auto fill = static_cast<Fill>(sent++);
    const Exit exit = fillAndSend(screen, depth, fill, opening);
    // Closed by what it sent while other fills are due: what opened it opens it again.
    if (sent < kFills && !alive(*screen)) formLeft_ = true;
    if (exit != Exit::Stayed) return exit;
    // A refusal that asks first, or a screen laid over the form: the walk of the screen
    // answers it, then sends the next fill.
    if (automation::topViewController() != screen || alertStands()) return Exit::Stayed;
  }
  return stop_ ? Exit::Stop : Exit::Stayed;
}

Explorer::Exit Explorer::fillAndSend(const std::shared_ptr<ui::ViewController>& screen, int depth, Fill fill,
                                     std::set<int>& opening) {
  const std::string kind = kindOf(*screen);
  // What is typed is part of the way to what the send brings: the walks of its faults hold it.
  struct Typed {
    std::vector<std::string>& walk;
    std::size_t mark;
    ~Typed() { walk.resize(mark); }
  } typedSoFar{walk_, walk_.size()};
  auto submitOf = [&](const Look& now) -> const Candidate* {
    for (const auto& text : kSubmitTexts)
      for (const auto& candidate : now.candidates)
        if (candidate.label == text && sends(candidate)) return &candidate;
    for (const auto& candidate : now.candidates)
      if (sends(candidate)) return &candidate;
    return nullptr;
  };
  // Stays on the screen after a step, or walks where the step led and comes back.
  auto step = [&](const std::string& command) {
    if (!tapAndLook(command)) return stop_ ? Exit::Stop : Exit::Stayed;
    return afterAction(screen, {command}, depth);
  };
  auto away = [&] { return automation::topViewController() != screen || alertStands() || windowRoot() != root_; };
  const bool atLength = fill == Fill::Blank || fill == Fill::Long;
  if (atLength) {
    // Blanks and the long text go only where words go: a form without such an input has no
    // further fill than its sample.
    const auto inputs = automation::textInputs();
    if (std::none_of(inputs.begin(), inputs.end(),
                     [](const auto& input) { return takesWords(automation::inputTraits(*input)); }))
      return Exit::Stayed;
  }
  if (fill == Fill::Empty) {
    // First sent as it stands, before anything is typed: the refusal a user meets.
    const Look now = look(kind);
    if (const Candidate* submit = submitOf(now)) return step(submit->command);
  }
  int typed = 0;
  auto sendKey = ui::ReturnKeyType::Default;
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
    // A search that goes by the return key: first with nothing typed.
    if (fill == Fill::Empty) return step("return");
    const bool words = atLength && takesWords(traits);
    const std::string text = !words ? sampleFor(traits) : fill == Fill::Blank ? kSpaces : longText();
    const std::string command = fillCommand(index, text);
    if (!run(command)) continue;
    ++typed;
    sendKey = traits.returnKey;
    if (away()) {
      if (auto exit = afterAction(screen, {command}, depth); exit != Exit::Stayed) return exit;
      continue;
    }
    walk_.push_back(command);
    // The line break after the spaces, where the input takes one (a line's return key sends).
    if (words && fill == Fill::Blank && traits.multiline && !returnSends(traits.returnKey)) {
      if (auto exit = step("return"); exit != Exit::Stayed) return exit;
      if (away()) return Exit::Stayed;
      walk_.push_back("return");
    }
  }
  if (!typed || stop_ || automation::topViewController() != screen || alertStands()) return Exit::Stayed;
  const Look now = look(kind);
  const Candidate* submit = submitOf(now);
  if (!submit || returnSends(sendKey)) return step("return");
  if (fill != Fill::Sample) return step(submit->command);
  Look before;
  bool reached = false;
  return tapCandidate(screen, *submit, depth, &before, &reached);
}
