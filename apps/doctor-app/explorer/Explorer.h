#pragma once
// The explorer: one user (a visitor, or a demo doctor who logs in) walks by itself every
// screen reachable from the first screen of a fresh home, through the console's own
// commands, so that every step it takes is a line of a walk anyone can replay. On each
// screen it sends each form (a kind of screen, reached one way) as it stands, with blanks,
// with a long text and with samples typed into its inputs, by its own send control
// (ExplorerFills.cpp), pulls the list once and drags it to its
// end and back, taps every enabled, labelled control on each record the lists offer until it
// leads nowhere new (rows
// until each kind of row has been tried, a page's links as rows), swipes rows that offer
// actions and holds what answers a long press, holds a code up to a running code scanner,
// answers alerts and sheets with each of their buttons (as each control raises them), taps a
// control refused with a brief message again once the screen has changed, and leaves each
// screen it entered by the screen's own way out.
// It leaves alone only what would end the walk (logging out) and what would send a message
// to someone outside (sharing to other applications, invitations by text message).
//
// A fault is kept with the commands that led to it: a console error, a task that threw out to
// the run loop, a warning of the log (a layout fault, a missing picture), a list showing the
// same row twice, a network failure told while the network is up or a row of blanks
// (ScreenFaults.h), a search padded with white space that finds less than the bare one, a row
// that gives away the writer of an anonymous send, or a screen that cannot be left, which
// also ends the walk. A form reached and never sent is reported beside the faults.
//
// Explorer.cpp walks a screen: its steps, their faults, what a tap led to. The rest, by concern:
// ExplorerWalks.cpp (the way in, each tab, notices, the relaunch, the report), ExplorerLook.cpp
// (what a finger finds on the screen, the list dragged through), ExplorerLeave.cpp (ways out,
// alerts answered), ExplorerForms.cpp (forms named), ExplorerFills.cpp (fills typed and sent),
// ExplorerSends.cpp (a send weighed), ExplorerSamples.cpp (what is typed), ExplorerViews.h (what
// it reads of a view), ExplorerRecords.h (what it keeps as it goes).

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "explorer/ExplorerRecords.h"

class Console;

namespace net {
struct Error;
struct Response;
}  // namespace net

namespace ui {
class ScrollView;
class View;
class ViewController;
}  // namespace ui

class Explorer : private ExplorerRecords {
 public:
  // On the log-in screen: the visitor's way into the tab shell, which replaces the screen.
  static constexpr const char* kVisitorEntry = "随便看看";

  struct Fault {
    std::string what;
    std::vector<std::string> walk;  // console commands from the first screen to the fault
    int commands = 0;               // how many commands the exploration had run by then
  };
  struct Options {
    // "visitor", or the phone of a demo doctor who logs in with `password`.
    std::string user = "visitor";
    std::string password;
    // Rewritten before every command with the walk to it, so that what led to a crash can
    // be read after the process has died; every command is also added to `historyFile`.
    std::string walkFile;
    std::string historyFile;
    // Real time the walk may take; once it is spent the walk ends where it stands.
    std::chrono::seconds budget{600};
    // When not empty, the walk ends at the first fault whose words hold it: a walk of a demo
    // broken on purpose ends once it has met what is broken.
    std::string until;
    // What the blanks drawn for its forms are drawn by: the same seed draws the same blanks.
    std::uint64_t seed = 0;
    // Hears each command of the walk once it has run, with the way to it on its screen and the
    // warnings it logged (faults or not): what a pass that brings faults to the walk takes its
    // turns by.
    std::function<void(const std::string& command, const std::vector<std::string>& way,
                       const std::vector<std::string>& warnings)>
        afterCommand;
  };

  Explorer(Console& console, Options options);
  ~Explorer();

  // Through the guide, in as the user, then each tab from its first screen.
  void run();
  // From the screen on top now, as from a tab's first screen (which is never left).
  void exploreTop();

  int screens() const { return screens_; }
  const std::set<std::string>& kinds() const { return kinds_; }
  int tapped() const { return tapped_; }
  int commands() const { return commands_; }
  const std::vector<Fault>& faults() const { return faults_; }
  // The forms reached online and not sent (no send control, a fill put where its input stood
  // no more, every fill refused so that nothing went out), each with the walk to it.
  const std::map<std::string, std::vector<std::string>>& unsentForms() const { return unsent_; }
  // The forms sent: each taken by the service once, its other fills taken or refused.
  std::vector<std::string> sentForms() const;
  // Whether the service took one of the form's fills: a form not sent for want of its other
  // fills was still sent in part.
  bool takenInPart(const std::string& form) const;
  // Why such a form was not sent: what became of each of its fills that did not go out (refused
  // in the screen's words, closed with nothing sent, its inputs out of reach), in words.
  std::string whyUnsent(const std::string& form) const;
  // The blank drawn by `seed` for input `index` of `form`: a few characters that show nothing
  // (exploration::unseenRanges), each kind of them as likely, the same for the same arguments.
  // A single line takes no line break.
  static std::string drawnBlank(std::uint64_t seed, const std::string& form, int index, bool multiline);
  // Why the walk ended before it had walked everything ("" when it did).
  const std::string& cutShort() const { return cutShort_; }
  // All of the above as one JSON object.
  std::string report() const;

  // Keeps a fault with the walk to the screen being walked and `extra` after it, once per words.
  void fault(const std::string& what, const std::vector<std::string>& extra = {});
  // While the world fails on purpose (a store held, the storage full, replies bent), a warning
  // of the log and a network failure told are the due answer, not faults; once it works again,
  // so is what the screens still show of them (a list's placeholder) until they load again.
  void setFailingOnPurpose(bool failing);

  // The driver's further walks, each after run() or a relaunch, counted with the above.
  // The commands of the way in on a fresh home: through the guide, in as the user.
  std::vector<std::string> wayIn() const { return wayIn(options_.user, options_.password); }
  static std::vector<std::string> wayIn(const std::string& user, const std::string& password);
  // Sends a push notice ("t=N") as a touch on it does and walks the screen it opens, then
  // leaves it; the notice follows the way in in the walks of its faults.
  void exploreNotice(const std::string& payload);
  // After a relaunch on the home of a walk, offline or online (the network set by a command of
  // the walk): each tab's first screen and the screens its controls open, walked as run()
  // walks them (lists pulled, dragged through and checked for rows twice), the screens those
  // lead to entered and left. `before` leads to the relaunch and heads the walks of its
  // faults. Once per explorer: each pass tries afresh what another tried.
  void revisitTabs(const std::vector<std::string>& before, bool online);

 private:
  struct Candidate {
    std::string command;   // "tap ..."
    std::string key;       // what was tapped, on a screen of which kind
    std::string rowClass;  // for a row: the screen's kind and the row's class, else ""
    std::string rowPlace;  // for a row of a table: its class and where it stands in the table
    std::string label;     // what it says
    std::vector<std::string> via;  // commands that bring it up first (the button that opens its panel)
    bool gesture = false;          // a hold or a swipe, tried after the taps of its screen
    std::pair<double, double> at;  // where it stands in the window: top, then left
    std::weak_ptr<ui::View> view;  // what a finger reaches through it
    bool own = false;              // a row, or a control of one, of the doctor's own record
  };
  struct Look {
    std::vector<Candidate> candidates;  // what a finger can tap now, frontmost first
    // What the labelled controls on screen are, reachable or not: a control shown but out of
    // reach when it was reachable a tap before lies under something that tap brought up.
    std::set<std::string> reachable, blocked;
    // The text inputs a finger reaches.
    std::set<const ui::View*> inputs;
    bool has(const std::string& key) const { return find(key) != nullptr; }
    const Candidate* find(const std::string& key) const;
  };
  // How a step ended: still on the screen, the screen gone, a new tab shell in the window,
  // or the walk over.
  enum class Exit { Stayed, Left, Replaced, Stop };

  // How deep a walk goes from a tab's first screen; deeper screens are not entered.
  static constexpr int kMaxDepth = 14;
  // Half seconds a brief message may stand before a step is taken all the same.
  static constexpr int kBriefMessageWaits = 10;

  bool run(const std::string& command);
  bool runAll(const std::vector<std::string>& commands);
  // A tap (or an alert's button), then the moment after it when something is due in it.
  bool tapAndLook(const std::string& command);
  void letBriefMessagesPass();
  void takeLogLines(const std::vector<std::string>& extra);
  void stop(const std::string& why);

  Exit exploreScreen(const std::shared_ptr<ui::ViewController>& screen, int depth);
  Exit explorePanel(const std::shared_ptr<ui::ViewController>& screen, const Candidate& trigger, const Look& before,
                    const Look& after, int depth);
  // Counts the screen of its own whose view a panel's controls lie in, where that view lies
  // over the window rather than in the screen walked.
  void enterLaidOver(const std::shared_ptr<ui::ViewController>& screen, const std::vector<Candidate>& items);
  Exit tapCandidate(const std::shared_ptr<ui::ViewController>& screen, Candidate candidate, int depth,
                    Look* before, bool* reached);
  Exit afterAction(const std::shared_ptr<ui::ViewController>& screen, const std::vector<std::string>& trigger,
                   int depth, std::string* outcome = nullptr);
  // A control that answered its tap with a brief message alone (a save refused for want of a
  // choice) is tapped again once, after the rest of the screen, if what the screen offers has
  // changed since: a user told to choose first chooses, then saves again. Kept per visit.
  struct Refusals;
  void noteRefusal(Refusals& refusals, const Candidate& candidate, const Look& before,
                   const std::shared_ptr<ui::ViewController>& screen);
  // Taps the first refused control whose screen has changed since; `tried` says whether there was one.
  Exit retryRefusal(Refusals& refusals, const std::shared_ptr<ui::ViewController>& screen, int depth, bool* tried);
  // Called by tapCandidate just before and just after its tap, once: a form's send weighs what
  // the screen showed before it against what it shows after.
  std::function<void()> beforeTap_, afterTap_;
  // What a finger can tap on the screen, taken from the top of its list.
  std::set<std::string> offeredFromTop(const std::string& kind);
  // Answers the standing alert or sheet with a button not pressed before on one like it raised
  // by the same step, and raises it again by `trigger` for the next; `leaving`, raised on the
  // way out. The first button it pressed goes into `firstPressed`.
  Exit answerAlert(const std::shared_ptr<ui::ViewController>& screen, const std::vector<std::string>& trigger,
                   int depth, bool leaving = false, std::string* firstPressed = nullptr);
  Exit leave(const std::shared_ptr<ui::ViewController>& screen, int depth);
  // The blank drawn for input `index` of `form` by the walk's seed.
  std::string drawnBlank(const std::string& form, int index, bool multiline) const {
    return drawnBlank(options_.seed, form, index, multiline);
  }
  // Whether a text input on screen can take text (one disabled, a page shown read-only, is no form).
  bool formHere() const;
  // The fill is done with on the form being walked: it went out by its own send, or was refused
  // in words, or refused where nothing sends a form left empty, or it is none of the form's own
  // (blanks where no input takes words).
  void fillOut(Fill fill, const std::string& what = {});
  // The fill of `form` went out: the service took what it sent.
  void wentOut(const std::string& form, Fill fill);
  // Keeps what became of the fill on the form being walked, in words, for the report.
  void note(Fill fill, const std::string& what);
  // What has gone out of the application so far beside its requests: the messages the chat
  // service took and what the feedback service keeps for the makers.
  struct Outgoing {
    std::uint64_t messages = 0;
    std::uint64_t feedback = 0;
  };
  static Outgoing outgoing();
  // What has gone out as a send of `typed` (the words typed into the form, or none) begins; what
  // the screen says from then on is heard for it, and the send's tap, until endSend(), is the
  // cause (base::cause) of the requests its action makes.
  Outgoing beginSend(const std::string& typed);
  void endSend();
  static Answer answerOf(const net::Response& response, const std::optional<net::Error>& error);
  // Hears the answer of each request the application starts from now on, by its number, and
  // the requests the send being made starts.
  void hearAnswers();
  // The service took request `number`: each fill it carries back to its form went out.
  void tookHandedBack(std::uint64_t number);
  // Whether a text was handed back to `screen` as the `count`th or later.
  bool handedBackSince(const ui::ViewController& screen, int count) const;
  // After a fill's send, with what had gone out before it: the fill went out when the service
  // took it (the chat service a message, the feedback service a message to keep, or the API
  // server the send's own action's first request that carries what was typed, else its first, by
  // its reply); else the screen or the service refused it (in words, or by sending nothing), and
  // nothing of it was taken.
  void judgeSend(Fill fill, const Outgoing& before);
  // Chooses in each picker the screen shows before a fill is sent (ExplorerFills.cpp).
  Exit chooseInPickers(const std::shared_ptr<ui::ViewController>& screen, int depth);
  // After the sample was refused with `refusal` (or closed the form, or stayed, with nothing
  // sent: `closedUnsent`): what the refusal asks of it, for the sample to keep when sent again.
  void learnRule(const std::string& refusal, bool closedUnsent);
  // Whether the form is sent: one of its fills went out, and each of the others went out or was
  // refused (nothing of it went out).
  bool formSent(const std::string& form) const;
  // Sends the fills still due on this form, each typed into the text inputs within reach and
  // sent the way the screen offers; once per form. A form that one of them closed is opened
  // again for the rest, by what opened it. The sample goes out by each of the form's own send
  // controls in turn (a comment sent under the writer's name, then anonymously), and again
  // keeping what its refusal asked (learnRule).
  // `raise`, on a panel of text inputs (a comment box), is the command that brings it up again
  // when a fill put it away.
  Exit typeIn(const std::shared_ptr<ui::ViewController>& screen, int depth, const std::string& raise = {});
  // One fill typed and sent; `opening` holds the inputs whose touch opened a screen of its own;
  // `by`, the label of the send control to send it by, the first the form offers when empty.
  Exit fillAndSend(const std::shared_ptr<ui::ViewController>& screen, int depth, Fill fill, std::set<int>& opening,
                   const std::string& by = {});
  // What a user types into the input on the form `form`: its sample, or, where it asks for the
  // account's own password, the password the walk logged in with (or set since).
  std::string sampleOf(const ui::View& input, const ui::automation::InputTraits& traits, const std::string& form) const;
  // Whether nothing is typed on the screen: what it sends would go to someone outside.
  bool typesNothing(const std::shared_ptr<ui::ViewController>& screen, const Look& now) const;
  // A send control tapped outside the fills of its form (a card's "发送" walked as a control of
  // the card, on a record whose form is done) never goes with the inputs beside it left empty:
  // the sample is typed into each first, as a user writes before sending.
  Exit fillBeforeSend(const std::shared_ptr<ui::ViewController>& screen, const Candidate& candidate, int depth);
  // What opened a screen, as its form is named: a row's kind, a control's words, or, for a
  // control of a row, where it stands in its kind of row.
  std::string openerOf(const Candidate& candidate) const;
  // Before a tap of the walk's: where the control it taps stands in its row, if it is in one,
  // for the form it may open (formOf).
  void noteTapped(const std::string& command);
  // The form a screen is, reached by the steps `opening` from the screen being walked.
  std::string formOf(const ui::ViewController& screen, const std::vector<std::string>& opening);
  // A panel of text inputs that `trigger` brought up over the screen is a form of its own: its
  // fills are sent, the panel raised again by `trigger` for each.
  Exit typeInPanel(const std::shared_ptr<ui::ViewController>& screen, const Candidate& trigger, const Look& before,
                   const Look& after, int depth);
  // Whether the form has fills still to send.
  bool formDue(const std::string& form) const;
  // The form on the screen being walked: its kind and the way it was reached.
  const std::string& form() const;
  // After a send of `typed`: a padded search that found less than the bare one, and, where the
  // send was anonymous, a new row (not in `before`) holding what it sent that gives the doctor
  // away, beyond the rows of that text he sent under his name.
  void checkSent(Fill fill, bool anonymous, const std::vector<std::string>& before, const std::string& command,
                 const std::string& typed);
  // Holds each sample code up to the running code scanner, as from the camera, and walks what
  // each opens, opening the scanner again the way it came when it stopped at the last code;
  // once per kind of screen.
  Exit holdUpCodes(const std::shared_ptr<ui::ViewController>& screen, int depth);
  // Whether the candidate is still to be tried on the record the screen shows.
  bool due(const Candidate& candidate, const ui::ViewController* screen) const;
  // Whether the candidate is a row of a menu: a short list with no further pages.
  static bool inMenu(const Candidate& candidate);
  std::string triedKey(const Candidate& candidate) const;
  std::string wayKey(const Candidate& candidate) const;
  // Whether the candidate sends what was typed (a screen's send, save or search button).
  static bool sends(const Candidate& candidate);
  // Whether the candidate puts a form away unsent (its cancel).
  static bool putsAway(const Candidate& candidate);
  std::vector<std::string> waysOut(const std::shared_ptr<ui::ViewController>& screen);
  std::string closeCommand(const Look& now) const;

  Look look(const std::string& kind);
  void collect(const std::string& kind, std::vector<Candidate>& candidates);
  // The links of the pages on screen, each as a row; `known` holds the keys already offered.
  void links(const std::string& kind, std::set<std::string>& known, std::vector<Candidate>& out);
  // What answers a long press on screen, once per kind of view that does.
  void holds(const std::string& kind, std::vector<Candidate>& out);
  static bool covers(const Look& before, const Look& after);
  static int dragStep(const ui::ScrollView& list);
  void scrollThrough(const std::string& kind, std::vector<Candidate>& candidates);
  // Brings the candidate within reach, dragging the list down from where it stands, and
  // takes the command that taps it there.
  bool reachNow(Candidate& candidate, const std::string& kind);
  void toTop();
  void noteRows();
  void checkRows(const std::string& kind, const std::vector<std::string>& scrolls);
  // What the walk leaves alone: what would end it, what sends a message to someone outside.
  bool skipped(const std::string& label, const ui::ViewController* screen = nullptr) const;
  // Whether the screen on top is one that stood when the failing on purpose ended, or one such
  // a screen opened: what it shows came while the replies were bent.
  bool openedFromBentData();
  // What the screen shows after a command that is a fault whatever led to it: a network failure
  // told while the network is up, a row showing a blank text.
  void checkShown(const std::vector<std::string>& way);

  static std::string kindOf(const ui::ViewController& screen);
  static std::shared_ptr<ui::ViewController> windowRoot();
  // Whether the screen is still held under the window's root.
  static bool alive(const ui::ViewController& screen);
  static bool alertStands();

  Console& console_;
  Options options_;
  // The account's password as the walk knows it: the one it logged in with, then the one a
  // change the service took set. Empty for the visitor.
  std::string ownPassword_;
  // The new password a send about to go sets once the service takes it (the account's own typed
  // beside it); empty for any other send.
  std::string passwordSent_;
  std::chrono::steady_clock::time_point start_;
  std::shared_ptr<ui::ViewController> root_;
  std::vector<std::string> walk_;  // the commands that led to the screen being walked
  std::vector<std::string> history_;
  // The walk and history files, opened at the first command and kept open: each command
  // rewrites the one and adds to the other without opening either again.
  int walkFile_ = -1;
  int historyFile_ = -1;
  std::vector<std::string> drags_;  // the drags run since the last other command

  // Called as the walk of a screen ends: a form typed into on this visit that still has fills
  // due is opened again by what opened it.
  void leftWithFillsDue(const Place& place);
  // The first characters of a text, by which a row that shows it is known (a list cuts a long one).
  static std::string markOf(const std::string& text);
  // The tasks thrown out to the run loop, as counted when last looked at.
  std::uint64_t thrownSeen_ = 0;
  std::string openerKey(const Candidate& candidate) const {
    return candidate.rowClass.empty() ? wayKey(candidate) : candidate.rowClass;
  }

  std::mutex logMutex_;
  std::vector<std::string> logLines_;

  int screens_ = 0;
  int tapped_ = 0;
  int commands_ = 0;
  int alertDepth_ = 0;
  int briefMessagesBeforeTap_ = 0;  // shown by the console before the last candidate's tap
  // Alerts of one button answered (a refusal told in an alert), in all and before that tap.
  int oneButtonAlerts_ = 0;
  int oneButtonAlertsBeforeTap_ = 0;
  bool stop_ = false;
  std::set<std::string> kinds_;
  std::vector<Fault> faults_;
  std::string cutShort_;
};
