#pragma once
// What the explorer (Explorer.h) keeps as its walk goes: what it tried and where each control
// led, the screens being walked and the forms they are, what became of each fill of each form,
// the sends under way and what the service answered them, and what the lists showed. The
// explorer holds it as its private base: its own parts (Explorer*.cpp) read and write it, no
// other code sees it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Cause.h"
#include "explorer/ExplorerSamples.h"
#include "explorer/ScreenFaults.h"

namespace ui {
class View;
class ViewController;
}  // namespace ui

struct ExplorerRecords {
  // What goes into a form's text inputs, in the order each is sent: nothing (the refusal a user
  // meets first), blanks (spaces and a line break), blanks that show nothing (an ideographic
  // space and zero-width characters, as pasted text carries them), blanks drawn from all that
  // shows nothing (exploration::unseenRanges) by the walk's seed, a text of 5,000 characters,
  // on a search its sample with white space around it, then the sample that leads on. The
  // blanks, the long text and the padding go where words go; the other inputs keep their
  // samples, so that the form is otherwise one that goes.
  enum class Fill { Empty, Blank, Unseen, Drawn, Long, Padded, Sample };
  static constexpr int kFills = 7;
  static constexpr unsigned kAllFills = (1u << kFills) - 1;
  // The text inputs a control raised as a panel of its own (a reply bar): they are that panel's
  // form, typed while it is walked, never the screen's own form.
  std::vector<std::weak_ptr<ui::View>> panelInputs_;
  bool typingPanel_ = false;

  // The sends under way and what the service answered.

  // What the service answered a request: it took it (a reply whose `code` is 0, or a file or page
  // answered whole), or not, in its words (a refusal's `msg`) or the failure's.
  struct Answer {
    bool taken = false;
    std::string words;
  };
  std::map<std::uint64_t, Answer> answers_;
  // The cause of the send being made, and the requests it has made, in the order started: those
  // its action started and those their answers started, never a screen's own loading (the
  // reload of the screen a send brings back), nor anything else going on meanwhile.
  base::cause::Id sendCause_ = base::cause::kNone;
  std::vector<std::uint64_t> sendRequests_;
  std::optional<base::cause::Scope> sending_;
  // The words the send being weighed went with, and the requests started since it began, for
  // whatever cause, that carry them: where its own action made no request, what the form was
  // for goes out by one of these (a search the screen below makes with them as it comes back).
  std::string sentWords_;
  std::vector<std::uint64_t> carryingRequests_;
  // A text a fill's send handed back to the screen below, closing its form with nothing sent,
  // where that screen keeps it without showing it (a clinic application's 治疗范围, sent with the
  // application): the fill went out once that screen, on top, starts a request carrying it that
  // the service takes. By number, each with the requests that carry it.
  struct HandedBack {
    std::string form;
    Fill fill;
    std::string words;
    std::weak_ptr<ui::ViewController> to;
  };
  std::map<int, HandedBack> handedBack_;
  int handedBackCount_ = 0;
  std::map<std::uint64_t, std::vector<int>> handedBackRequests_;
  std::pair<std::string, std::string> tappedPlace_;  // the tap, and the place of its control

  // What was tried and where it led; the screens being walked and the forms they are.

  // What was tried, by control, the way to its screen and the record it was tried on; what
  // the control led to on each record that way, and how many records it led only where it
  // had led before.
  std::set<std::string> tappedKeys_;
  std::set<std::string> keptBack_;
  std::map<std::string, std::set<std::string>> controlOutcomes_;
  std::map<std::string, int> controlRepeats_;
  // Each screen being walked, the top one last: the way it came (the kind it was opened from
  // and its own), the record it shows and the form it is (its kind, the kind it was opened
  // from and what opened it there: a control's label, a row's kind).
  struct Place {
    std::string way, record, form;
    const ui::ViewController* screen = nullptr;
    std::vector<std::string> opening;  // the steps from the screen below that opened it
    std::vector<std::string> held;     // what its text inputs held when it was entered
  };
  std::vector<std::string> opening_;  // the steps that opened the screen about to be walked
  std::string openedBy_;  // what opened it, as the form names it; the last step when empty
  std::vector<Place> places_;
  std::map<std::string, int> formFills_;  // by form, the fills sent
  // By control (its figures aside) and the way to its screen, the kind of the panel of text
  // inputs it raised; and what was tapped on which form (a control tried, then the form).
  std::map<std::string, std::string> panelRaised_;
  std::set<std::string> tappedOnForm_;
  // By form, the fills done with (a bit per fill): gone out, refused, or none of its own.
  std::map<std::string, unsigned> fillsOut_;
  // By form, the fills that went out.
  std::map<std::string, unsigned> fillsGone_;
  // By form, what its refusals asked of its sample, whether it is due to go again keeping it,
  // and how often it went so.
  struct Ruled {
    explorer_samples::Rule rule;
    bool due = false;
    int tries = 0;
  };
  std::map<std::string, Ruled> ruled_;
  static constexpr int kRuledTries = 3;
  // The screens being walked whose form's inputs were away when its fills were due (results in
  // their place), and by form, the visits in a row that found them so.
  std::set<const ui::ViewController*> awayOn_;
  std::map<std::string, int> awayVisits_;
  static constexpr int kAwayVisits = 2;
  // Whether the sample being typed was what stood in a words input already.
  bool sampleStood_ = false;
  // By form, the rows its screen listed as its first fill was sent.
  std::map<std::string, std::vector<std::string>> formRows_;
  // By form, what became of each fill, in words (whyUnsent).
  std::map<std::string, std::array<std::string, kFills>> fillNotes_;
  // What the application said (brief messages, alerts) since the last send began.
  std::vector<std::string> said_;
  std::vector<std::string> moreSends_;    // the form's further send controls, for its sample
  // By form, the labels of the send controls it enabled once text stood in its inputs.
  std::map<std::string, std::set<std::string>> formSends_;
  std::map<std::string, std::vector<std::string>> unsent_;  // forms reached, none sent yet: the walk to each
  // By what it begins with, each text of words sent under the doctor's name: its rows may show
  // late, when an anonymous send of the same text brings its list.
  std::map<std::string, int> namedSends_;
  // What each text of words the walk typed to send begins with: a row that shows one is the
  // doctor's own record, his name on it or none (an anonymous comment).
  std::set<std::string> ownMarks_;
  // The screens being walked whose forms were sent: their lists may grow and reload.
  std::set<const ui::ViewController*> sentOn_;
  // The walk that put the newest tab shell in the window (a log-in from a screen on the way).
  std::vector<std::string> shellWay_;
  // By form: the rows its search padded with white space found, and the walk to that send.
  std::map<std::string, std::pair<int, std::vector<std::string>>> paddedFinds_;
  // Set by a form closed by a fill while others were still due: what opened it is tried again.
  bool formLeft_ = false;
  // The form it was, when one was left so.
  std::string leftForm_;
  // What opened such a form, or a screen it closed as it went (a question its report took away),
  // by the kind of row or the control as its screen offers it, with the form: due on every
  // record not yet tried, however often its kind was, while the form has fills due, as a user
  // comes back to what he had not finished.
  std::map<std::string, std::string> formOpeners_;
  // By the kind of screen they are opened from, the forms left so.
  std::map<std::string, std::set<std::string>> formsLeftFrom_;
  // The tried key of the control tapped last that is due again for such a form: a panel's
  // button (a share sheet's "名片夹") is then pressed again before the panel is put away.
  std::string formAgainKey_;
  // Off while the walk goes offline (the second start's first pass): a network failure told
  // then is the application's due answer.
  bool networkUp_ = true;
  bool failingOnPurpose_ = false;
  // The screens that stood when the failing on purpose ended, until the walk leaves them.
  std::vector<std::weak_ptr<ui::ViewController>> bentScreens_;
  // What told of a network failure when the network came back, and may still.
  exploration::Told toldOffline_;
  std::set<std::string> scannedKinds_;
  std::set<std::string> pulledKinds_;
  std::map<std::string, std::set<std::string>> rowOutcomes_;
  std::map<std::string, int> rowRepeats_;
  std::map<std::string, int> rowPlaceTaps_;  // by a row's place (Candidate::rowPlace)
  std::map<std::string, std::set<std::string>> pressedButtons_;
  std::map<std::string, std::set<std::string>> exits_;
  std::map<std::string, std::string> leavingButtons_;
  // Set by a screen closed by one of its own controls while others were still to be tried;
  // what opened it is then tried once more (by its tried key, once).
  bool reopen_ = false;
  std::set<std::string> reopened_;
  std::set<std::string> panelClosers_;  // controls of a panel that put it away  // by alert, the button that let its screen go  // by kind, labels that closed such a screen
  // What each list on screen showed in one look down it: by row, its texts and the load
  // that brought it (a page appended is a load of its own).
  struct Rows {
    std::map<std::pair<int, int>, std::pair<std::string, int>> rows;
    int count = 0;
    std::vector<int> loads;  // the row each load began at
  };
  std::map<const void*, Rows> rows_;
  std::set<std::string> faultKeys_;
};
