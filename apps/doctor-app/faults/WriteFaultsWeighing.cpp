// What came of a run of the pass's own writes, weighed by the oracles (FaultsOracles.h), and its line
// in the report.

#include "faults/WriteFaultsInternal.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Account/AccountTexts.h"
#include "base/DurableSteps.h"
#include "base/Storage.h"
#include "base/Value.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoChats.h"
#include "demo/DemoStore.h"

namespace fs = std::filesystem;
namespace durable = base::durable;

namespace exploration {

using namespace write_faults;

namespace {

// The texts of `told` that the walk tells when nothing fails.
std::vector<std::string> unusual(std::vector<std::string> told, const std::vector<std::string>& usual) {
  std::erase_if(told, [&](const std::string& text) { return std::find(usual.begin(), usual.end(), text) != usual.end(); });
  return told;
}

}  // namespace

namespace write_faults {

std::string endedBadly(const std::optional<int>& status) {
  if (!status) return "did not end within its time";
  if (WIFSIGNALED(*status)) return std::string("died of ") + strsignal(WTERMSIG(*status));
  return WEXITSTATUS(*status) == 0 ? "" : "ended with status " + std::to_string(WEXITSTATUS(*status));
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

Usual usualOf(const fs::path& counted) {
  const auto run = readReport(counted / kRunReport);
  const auto again = readReport(counted / kAgainReport);
  Usual out;
  out.conversations = fromValue(base::member(again, "conversations"));
  out.told = fromValue(base::member(run, "told"));
  out.toldAtStart = fromValue(base::member(again, "toldAtStart"));
  return out;
}

Weighed weigh(const Run& run, const Usual& usual) {
  Weighed out;
  WriteOutcome& outcome = out.outcome;
  outcome.error = run.error;
  const std::string& file = run.step.trigger.file;
  outcome.serversDisk = onTheServersDisk(file);
  const base::Value record = readReport(run.folder / kRunReport);
  const base::Value again = readReport(run.folder / kAgainReport);
  const auto done = fromValue(base::member(record, "done"));
  // Ended at its step, by the end itself or by the power's cut there.
  const bool killedByItsStep = !run.full && run.error == 0 && run.runStatus && WIFSIGNALED(*run.runStatus) &&
                               WTERMSIG(*run.runStatus) == SIGKILL;
  outcome.came = run.full || killedByItsStep || !base::member(record, "fired").is_null();
  if (run.power && killedByItsStep && !run.cut) outcome.ranBadly = "left no home of its power cut";
  // The stage the ended process was on: what it did there it had no moment to keep.
  std::string inProgress;
  for (const auto& stage : stagesInOrder())
    if (!has(done, stage)) {
      inProgress = stage;
      break;
    }
  out.during = killedByItsStep ? inProgress : base::stringMember(record, "during");
  const auto weighs = [&](Stage stage) { return has(done, nameOf(stage)) && !(killedByItsStep && inProgress == nameOf(stage)); };
  if (run.error == 0 && !killedByItsStep && outcome.came) outcome.ranBadly = "went on past the step it was to end at";
  if (run.error != 0 || !killedByItsStep) {
    const auto badly = endedBadly(run.runStatus);
    if (!badly.empty()) outcome.ranBadly = badly;
  }
  // A process ended before its first step was done had no moment to write its report.
  if (!record.is_object() && !killedByItsStep)
    outcome.ranBadly += (outcome.ranBadly.empty() ? "" : ", and ") + std::string("wrote no report");
  outcome.startedBadly = endedBadly(run.againStatus);
  if (outcome.startedBadly.empty() && !again.is_object()) outcome.startedBadly = "wrote no report";
  outcome.told = unusual(fromValue(base::member(record, "told")), usual.told);
  // The home's own names are the demo's disk's too (its store lies there): a sync of them that
  // fails fails the server's change as well, which it answers in its own words.
  if (file == ".")
    std::erase_if(outcome.told, [](const std::string& text) { return text.find(DemoStore::kNotKeptText) != std::string::npos; });
  outcome.toldAtStart = unusual(fromValue(base::member(again, "toldAtStart")), usual.toldAtStart);
  // The walk's log-out: shown as done, or begun (its mark stood) and to be finished by the next
  // start. Either way the doctor left, and what the session held went with it (the drafts too).
  const bool logOutDone = weighs(Stage::LogOut);
  const bool shownLoggedOut = logOutDone && yes(record, "loggedOut");
  const bool sessionEnded = shownLoggedOut || run.markStood;
  const auto toldAtLogOut = fromValue(base::member(record, "toldAtLogOut"));
  const bool logOutToldStorage =
      std::any_of(toldAtLogOut.begin(), toldAtLogOut.end(), [](const std::string& text) { return namesStorage(text); });
  if (shownLoggedOut && !logOutToldStorage)
    for (const auto& left : run.leftAfterRun) outcome.sessionLeft.push_back(left + " (after a log-out shown as done)");
  if (sessionEnded)
    for (const auto& left : fromValue(base::member(again, "sessionLeft")))
      outcome.sessionLeft.push_back(left + " (at the next start)");
  outcome.logOutSilent = logOutDone && yes(record, "logOutTapped") && !yes(record, "loggedOut") && !logOutToldStorage;
  outcome.temporariesLeft = fromValue(base::member(again, "temporariesLeft"));
  // Nothing stays under way across a start, whatever the process was doing at its end.
  outcome.underWayLeft = run.underWay;
  outcome.stillSending = static_cast<int>(base::intValue(base::member(again, "chatSending")));
  outcome.writtenAfterEnd = run.writtenAfterEnd;
  outcome.namingMissing = run.namingMissing;
  // An end shown done, or begun, is never undone: the next start finishes it, whatever came after.
  outcome.logOutShownDone = shownLoggedOut && !logOutToldStorage;
  outcome.sessionEndBegun = run.markStood;
  // Ended during its log-out or after it began, the home holds the session as the end began or
  // not at all (the next start finishes the end): never in part.
  if (const auto& heldBefore = base::member(record, "sessionBeforeLogOut"); killedByItsStep && heldBefore.is_object()) {
    std::map<std::string, std::string> held;
    for (const auto& [name, whole] : heldBefore.items())
      if (whole.is_string()) held[name] = whole.get<std::string>();
    outcome.sessionInPart = sessionInPart(held, run.heldAfterRun);
  }
  // Ended during the log-out, he may be signed in or not at the next start, as it had begun or not.
  const bool endedOrEnding = sessionEnded || (killedByItsStep && inProgress == nameOf(Stage::LogOut));
  outcome.loggedInBefore = yes(record, "loggedIn") && weighs(Stage::LogIn) && !endedOrEnding;
  outcome.logInWentThrough = yes(record, "loggedIn") || killedByItsStep || !has(done, nameOf(Stage::LogIn));
  outcome.loggedOutAfter = !yes(again, "loggedIn");
  // His own password changed, or its change begun, while signed in: the next start signs him in.
  const bool changeBegan = has(done, nameOf(Stage::Password)) ||
                           (killedByItsStep && inProgress == nameOf(Stage::Password)) ||
                           base::stringMember(record, "during") == nameOf(Stage::Password);
  outcome.signedOutByHisChange = changeBegan && outcome.loggedInBefore && outcome.loggedOutAfter;
  const bool in = yes(again, "loggedIn") || yes(again, "loggedInAgain");
  // What the service holds of each send the walk tapped, by the lists its kind joins: one entry
  // more than before the tap is that very send, two more a send that went twice.
  std::vector<SendHeld> held;
  if (const auto& before = base::member(record, "heldBeforeSend"); before.is_object())
    for (const auto& [name, count] : before.items()) {
      const std::string& text = name;  // a lambda takes a reference, not a binding
      const auto& kinds = sendKinds();
      const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const SendKind& one) { return one.text == text; });
      const auto after = [&](const std::map<std::string, int>& counts) {
        const auto found = counts.find(text);
        return found == counts.end() ? 0 : found->second;
      };
      held.push_back({kind == kinds.end() ? "the anonymous post" : kind->stage, text,
                      static_cast<int>(base::intValue(count)), after(run.sentHeldAfterRun),
                      after(run.sentHeldAfterStart)});
    }
  outcome.sentTwice = sentTwice(held);
  const auto heldAsSent = [&](const std::string& text) {
    return std::any_of(held.begin(), held.end(),
                       [&](const SendHeld& send) { return send.text == text && send.afterStart > send.before; });
  };

  std::ostringstream after;
  after << (yes(again, "loggedIn") ? "logged in"
            : in                           ? "asked to log in, and logged in again"
                                           : "not logged in");
  if (!outcome.toldAtStart.empty()) after << " (told " << quoted(outcome.toldAtStart) << ")";
  if (in) {
    // Every conversation shown before, and those every start shows once logged in.
    std::vector<std::string> expected = usual.conversations;
    if (weighs(Stage::Chat))
      for (const auto& name : fromValue(base::member(record, "conversations")))
        if (!has(expected, name)) expected.push_back(name);
    const auto listed = fromValue(base::member(again, "conversations"));
    int kept = 0;
    for (const auto& name : expected) {
      if (has(listed, name)) ++kept;
      else outcome.shownLost.push_back("the conversation " + name);
    }
    after << ", chats " << kept << " of " << expected.size();
    const auto rows = fromValue(base::member(again, "chatRows"));
    if (weighs(Stage::Chat)) {
      const auto messages = compareMessages(fromValue(base::member(record, "received")), rows);
      for (const auto& text : messages.lost) outcome.shownLost.push_back("the received message \"" + text + "\"");
      for (const auto& text : messages.twice) outcome.shownLost.push_back("the received message \"" + text + "\", shown twice");
      after << ", received messages " << messages.compared - static_cast<int>(messages.lost.size()) << " of " << messages.compared;
    }
    if (weighs(Stage::Send) && yes(record, "sent")) {
      const bool kept = base::stringMember(again, "chatShown").find(kSent) != std::string::npos;
      const std::string what = std::string("the text sent to ") + kPatient + " \"" + kSent + "\"";
      if (!kept) (yes(record, "sentLeftShown") ? outcome.typedLeftShown : outcome.typedLost).push_back(what);
      after << ", the text sent " << (kept ? "kept" : "lost");
    }
    if (weighs(Stage::Download) && yes(record, "guideOffered")) {
      const bool offered = yes(again, "guideOffered");
      const auto why = base::stringMember(again, "guideNotWhole");
      if (!offered || !why.empty())
        outcome.shownLost.push_back(std::string("the guide ") + kGuideTitle + " offered \"" + kOpen + "\"" +
                                    (offered ? ", not whole: " + why : ", offered it no more"));
      after << ", the guide " << (offered && why.empty() ? "offered \"打开\" whole" : "lost");
    }
    if (weighs(Stage::Setting) && base::member(record, "setting").is_boolean()) {
      const bool turned = yes(record, "setting");
      const bool kept = base::member(again, "setting").is_boolean() && yes(again, "setting") == turned;
      if (!kept) outcome.keptLost.push_back(std::string("the setting ") + kSetting + " turned " + (turned ? "on" : "off"));
      after << ", the setting " << (kept ? "kept" : "lost");
    }
    // The post, once taken, is the service's, whatever the phone kept; until then the draft
    // holds it (or, taken meanwhile, the service: one more post of its words in the feed than
    // the walk saw before it, the same words posted before among them).
    const auto postsThen = base::intValue(base::member(record, "postsShown"));
    const auto postsNow = base::intValue(base::member(again, "postsShown"));
    if (weighs(Stage::Post) && yes(record, "posted")) {
      const bool shown = postsNow >= postsThen;
      if (!shown) outcome.shownLost.push_back(std::string("the post \"") + kDraft + "\" in the anonymous feed");
      after << ", the post " << (shown ? "shown" : "lost");
    } else if (weighs(Stage::Draft) && yes(record, "draft") && !endedOrEnding) {
      const bool kept = yes(again, "draftShown") || postsNow > postsThen;
      const std::string what = std::string("the draft \"") + kDraft + "\"";
      const bool leftShown = yes(record, "draftLeftShown") || (weighs(Stage::Post) && yes(record, "postLeftShown"));
      if (!kept) (leftShown ? outcome.typedLeftShown : outcome.typedLost).push_back(what);
      after << ", the draft " << (kept ? "kept" : "lost");
    }
    // What a send on its way left marked is his until the service holds that very send: more
    // posts of its words than the service held as it went, or else offered at the next start.
    if (run.sentMark && !endedOrEnding) {
      const bool held = heldAsSent(*run.sentMark);
      const bool offered = base::stringMember(again, "composerShown").find(*run.sentMark) != std::string::npos;
      if (!held && !offered) outcome.sentLost.push_back("\"" + *run.sentMark + "\"");
      after << ", what he sent " << (held ? "held by the service" : offered ? "offered" : "lost");
    }
    // So is every other send kept as the run left the home: held by the service as that very
    // send, or found again where it was typed or in the list it joined.
    if (!endedOrEnding) {
      auto found = fromValue(base::member(again, "sendsFound"));
      for (const auto& kept : run.sendsKept)
        if (heldAsSent(kept.text)) found.push_back(kept.text);
      for (auto& lost : sendsLost(run.sendsKept, found)) outcome.sentLost.push_back(std::move(lost));
      for (const auto& kept : run.sendsKept)
        after << ", \"" << kept.text << "\" " << (kept.out ? "gone out" : "kept") << " and "
              << (has(found, kept.text) ? "found again" : "lost");
    }
  }
  outcome.storesNotWhole = storesNotWhole(run.folder / "home");
  after << (outcome.storesNotWhole.empty() ? ", every store whole" : ", a store not whole");
  out.after = after.str();
  return out;
}

std::string lineOf(const Run& run, const Weighed& weighed) {
  std::ostringstream line;
  if (run.full) {
    line << "the walk with the storage full from the log-out on: "
         << (weighed.outcome.told.empty() ? "told nothing" : "told " + quoted(weighed.outcome.told))
         << "; the next start, with room: " << weighed.after;
    return line.str();
  }
  if (run.afterTheQuit) {
    line << "the power cut after the quit";
    if (!weighed.outcome.came) return line.str() + ", which never came in its run";
    line << ": the next start: " << weighed.after;
    return line.str();
  }
  const std::string kind = durable::nameOf(run.step.trigger.kind);
  if (run.power && weighed.outcome.came) line << "the power cut before ";
  line << "the " << ordinal(run.step.number) << " durable step, " << (kind == "open" ? "an " : "a ") << kind << " of "
       << run.step.trigger.file;
  if (run.step.trigger.occurrence > 1) line << " (its " << ordinal(run.step.trigger.occurrence) << ")";
  if (!weighed.outcome.came) return line.str() + ", never came in its run (" + actionOf(run) + ")";
  if (!run.power)
    line << (run.error == 0 ? ", ended the process (SIGKILL)" : ", failed with " + durable::nameOfError(run.error));
  if (!weighed.during.empty()) line << " during " << weighed.during;
  line << ": ";
  if (run.error != 0) line << (weighed.outcome.told.empty() ? "told nothing" : "told " + quoted(weighed.outcome.told)) << "; ";
  line << "the next start: " << weighed.after;
  return line.str();
}

}  // namespace write_faults

}  // namespace exploration
