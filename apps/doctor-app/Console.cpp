#include "Console.h"

#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "base/Log.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "base/Storage.h"
#include "base/Text.h"
#include "base/Value.h"
#include "media/CodeScanner.h"
#include "ui/Automation.h"
#include "ui/Application.h"
#include "ui/AutomationScroll.h"
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/LayoutWarnings.h"
#include "ui/View.h"

namespace automation = ui::automation;

namespace {

std::optional<int> parseInt(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseSeconds(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  return base::doubleValue(std::string_view(text));
}

// "t=3 id=abc": numbers become numbers, everything else text.
std::optional<base::Value> parsePayload(const std::string& text) {
  base::Value payload = base::Value::object();
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string pair = text.substr(at, end - at);
    at = end + 1;
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
    if (auto number = parseInt(value)) {
      payload[key] = *number;
    } else {
      payload[key] = value;
    }
  }
  if (payload.empty()) return std::nullopt;
  return payload;
}

// What a command types: TEXT as it stands, or a TEXT that opens with a double quote read with
// the escapes the screen's lines write (\" \\ \n \t), so that white space at its ends and
// line breaks can be typed too. A quoted text it cannot read is a typing mistake, never typed as
// it stands: nothing, and `why` says what is wrong with it.
std::optional<std::string> typedText(const std::string& text, std::string& why) {
  if (!text.starts_with('"')) return text;
  auto reading = ui::InspectorLine::read(text);
  if (reading.fault.empty()) return std::move(reading.text);
  why = "cannot read the quoted text " + text + ": " + reading.fault;
  return std::nullopt;
}

}  // namespace

void Console::printScreen() {
  auto& app = ui::Application::shared();
  briefMessagesShown_ += static_cast<int>(app.briefMessages().size());
  for (const auto& message : app.briefMessages()) lastBriefMessages_.push_back(message.text);
  if (quiet_) {
    // What the screen showed briefly is not kept for a dump that never comes.
    app.takeBriefMessages();
  } else {
    out_ << ui::Inspector::dump() << "---" << std::endl;
  }
  // The checks below only read the screen, from one gathering of it.
  automation::Glance glance;
  // A button a finger reaches must say what it is to a screen reader.
  for (auto& button : automation::unlabelledButtons()) {
    auto holder = button->superview();
    std::string where = ui::Inspector::className(*button) + " " + ui::toString(button->frame()) + " in " +
                        (holder ? ui::Inspector::className(*holder) : std::string("the window"));
    base::logOnce(base::LogLevel::Warning, "unlabelled:" + where, "ui: unlabelled button: " + where);
  }
  // A line drawn through a text, and a text or button where no one can see it, are layout faults.
  for (auto& [line, text] : automation::linesThroughText()) {
    std::string where = ui::Inspector::describe(*line) + " across " + ui::Inspector::describe(*text);
    base::logOnce(base::LogLevel::Warning, "line:" + where, "ui: line through text: " + where);
  }
  for (auto& view : automation::outOfSight()) {
    auto holder = view->superview();
    std::string where = ui::Inspector::describe(*view) + " in " +
                        (holder ? ui::Inspector::describe(*holder) : std::string("the window"));
    base::logOnce(base::LogLevel::Warning, "sight:" + where, "ui: shown out of sight: " + where);
  }
}

void Console::fail(const std::string& why) {
  lastError_ = why;
  out_ << "error: " << why << std::endl;
}

Console::Result Console::execute(const std::string& raw) {
  lastError_.clear();
  lastBriefMessages_.clear();
  std::string line = base::text::trimmingWhitespace(raw);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line[0] == '#') return Result::Done;
  auto space = line.find(' ');
  std::string command = line.substr(0, space);
  std::string rest = space == std::string::npos ? "" : base::text::trimmingWhitespace(line.substr(space + 1));

  automation::Outcome outcome;
  if (command == "quit") {
    return Result::Quit;
  } else if (command == "screen") {
  } else if (command == "tap" && !rest.empty()) {
    outcome = automation::tap(rest);
  } else if (command == "hold" && !rest.empty()) {
    outcome = automation::hold(rest);
  } else if (command == "swipe" && !rest.empty()) {
    outcome = automation::swipeToDelete(rest);
  } else if (command == "field" && !rest.empty()) {
    auto gap = rest.find(' ');
    auto index = parseInt(rest.substr(0, gap));
    if (!index) {
      fail("field wants an input number, and a text to type: field N [TEXT]");
      return Result::Failed;
    }
    // Without a text, a finger's touch on the input: a field that opens a screen of its own
    // when touched shows it.
    if (gap == std::string::npos) {
      outcome = automation::touchField(*index);
    } else {
      std::string why;
      const auto typed = typedText(rest.substr(gap + 1), why);
      if (!typed) {
        fail(why);
        return Result::Failed;
      }
      outcome = automation::fillField(*index, *typed);
    }
  } else if ((command == "date" || command == "pick") && !rest.empty()) {
    auto gap = rest.find(' ');
    auto index = parseInt(rest.substr(0, gap));
    if (!index || gap == std::string::npos) {
      fail(command == "date" ? "date wants a picker number and a day: date N YYYY-MM-DD"
                             : "pick wants a picker number and a row: pick N TEXT");
      return Result::Failed;
    }
    const std::string value = rest.substr(gap + 1);
    outcome = command == "date" ? automation::spinDatePicker(*index, value) : automation::spinPickerView(*index, value);
  } else if (command == "type" && !rest.empty()) {
    std::string why;
    const auto typed = typedText(rest, why);
    if (!typed) {
      fail(why);
      return Result::Failed;
    }
    outcome = automation::type(*typed);
  } else if (command == "return" && rest.empty()) {
    outcome = automation::pressReturn();
  } else if (command == "alert" && !rest.empty()) {
    outcome = automation::pressAlertButton(rest);
  } else if (command == "back" && rest.empty()) {
    outcome = automation::back();
  } else if ((command == "tab" || command == "page") && parseInt(rest)) {
    outcome = command == "tab" ? automation::selectTab(*parseInt(rest)) : automation::page(*parseInt(rest));
  } else if (command == "pull" && rest.empty()) {
    outcome = automation::pull();
  } else if (command == "scroll" && parseInt(rest)) {
    outcome = automation::scroll(*parseInt(rest));
  } else if (command == "scroll" && !rest.empty()) {
    outcome = automation::scroll(rest);
  } else if (command == "more" && rest.empty()) {
    outcome = automation::more();
  } else if (command == "link" && !rest.empty()) {
    outcome = automation::link(rest);
  } else if (command == "wait" && parseSeconds(rest)) {
    outcome = automation::wait(*parseSeconds(rest));
  } else if (command == "notice" && parsePayload(rest)) {
    outcome = automation::notice(*parsePayload(rest));
  } else if (command == "network" && (rest == "offline" || rest == "wifi")) {
    base::Reachability::shared().setOverride(rest == "offline" ? base::Reachability::Status::notReachable
                                                               : base::Reachability::Status::reachableViaWiFi);
  } else if (command == "storage" && (rest == "full" || rest == "room")) {
    // The phone's storage, as every write of the application meets it (the demo's stand apart).
    base::storage::setFull(rest == "full");
  } else if (command == "scan" && !rest.empty()) {
    if (!media::CodeScanner::present(media::Symbology::QRCode, rest))
      outcome = automation::Outcome::failure("no code scanner is running");
  } else {
    fail("unknown command: " + line);
    return Result::Failed;
  }
  if (outcome) outcome = automation::settle();
  if (!outcome) {
    fail(outcome.error);
    return Result::Failed;
  }
  printScreen();
  return Result::Done;
}

int Console::runScript(std::istream& script) {
  if (auto started = automation::settle(); !started) {
    fail(started.error);
    return 1;
  }
  std::string line;
  while (std::getline(script, line)) {
    switch (execute(line)) {
      case Result::Done: break;
      case Result::Failed: return 1;
      case Result::Quit: return 0;
    }
  }
  return 0;
}

int Console::runInteractive(std::istream& input) {
  // A reader thread hands the lines over; the main thread keeps the run loop going between them.
  struct Lines {
    std::mutex mutex;
    std::deque<std::string> queue;
    bool closed = false;
  };
  auto lines = std::make_shared<Lines>();
  std::thread reader([lines, &input] {
    std::string line;
    while (std::getline(input, line)) {
      {
        std::lock_guard lock(lines->mutex);
        lines->queue.push_back(line);
      }
      base::RunLoop::main().post([] {});
    }
    {
      std::lock_guard lock(lines->mutex);
      lines->closed = true;
    }
    base::RunLoop::main().post([] {});
  });
  // The reader may still be blocked on input when "quit" arrives; the process ends without it.
  reader.detach();

  // Someone at the console sees where the application started before typing anything.
  if (auto started = automation::settle(); !started) fail(started.error);
  printScreen();
  for (;;) {
    base::RunLoop::main().runUntil(
        [&] {
          std::lock_guard lock(lines->mutex);
          return !lines->queue.empty() || lines->closed;
        },
        std::chrono::hours(24));
    std::optional<std::string> next;
    {
      std::lock_guard lock(lines->mutex);
      if (!lines->queue.empty()) {
        next = std::move(lines->queue.front());
        lines->queue.pop_front();
      } else if (lines->closed) {
        return 0;
      }
    }
    if (next && execute(*next) == Result::Quit) return 0;
  }
}
