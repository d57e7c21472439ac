// What a fill's send did, weighed (ExplorerForms.cpp): what went out of the application, what the
// service answered each request, what a refusal asks of the sample, and what the lists show after
// it (a padded search, an anonymous send).

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "Account/DoctorInfo.h"
#include "Tool/ApiReply.h"
#include "base/Text.h"
#include "explorer/Explorer.h"
#include "explorer/ExplorerFormsInternal.h"
#include "explorer/ExplorerSamples.h"
#include "explorer/ScreenFaults.h"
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
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/ViewController.h"

namespace automation = ui::automation;
using namespace explorer_forms;
using namespace explorer_samples;

namespace {

// A fill refused without a word, in the words of the report (ExplorerFormsInternal.h).
constexpr const char* kSaidNothing = "refused: nothing said and nothing sent";
// A request a send started that had no answer by the time the send was weighed.
constexpr const char* kNoAnswer = "no answer came";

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

}  // namespace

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
