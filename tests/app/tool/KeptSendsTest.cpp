// The one way a send is kept: a file of its own from the tap, its stage, the answer settling it
// (for the run where the phone cannot write it down), no answer told as unknown, the same text
// asked about before it goes again, and the offer at the next opening ending once the doctor
// deletes its text himself, never as a screen empties its field; what a list says of a send, and a
// send with no answer looked up there at the next opening and before he is asked.

#include "Tool/KeptSends.h"
#include "Tool/ListLookup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "support/AppHarness.h"
#include "support/KeptOnDisk.h"
#include "support/ManualClockScope.h"
#include "support/OutsideFolder.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace {

constexpr KeptSends::Words kWords{"空间不足", "无法写入", "暂时无法写入", "可能已经发送", "再次发送吗？", "取消", "发送"};

struct KeptSendsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  std::shared_ptr<BasicViewController> screen = BasicViewController::create<BasicViewController>();
  std::shared_ptr<ui::Window> window;
  const std::string key = KeptSends::keyOf("questions.answer\n7", "10086");

  void SetUp() override { window = harness.host(screen); }

  // A send of `text` whose request answers with `fate` (none: no answer yet, the request held),
  // noting what the file kept as the request left and what `done` heard.
  struct Run {
    std::optional<KeptSends::Send> asItLeft;
    int requests = 0;
    std::vector<std::optional<SendFate>> heard;
  };
  void send(Run& run, const std::string& text, std::optional<SendFate> fate) {
    KeptSends::send(
        key, text, base::Value{{"level", "1"}}, kWords,
        [&run, fate, this](std::function<void(SendFate)> answered) {
          ++run.requests;
          run.asItLeft = KeptSends::find(key);
          if (fate) answered(*fate);
        },
        [&run](std::optional<SendFate> heard) { run.heard.push_back(heard); });
  }
  std::string alerted() const {
    const auto alerts = harness.alerts();
    return alerts.empty() ? std::string() : alerts.back()->message();
  }
};

// Kept at the tap and marked gone out before its request leaves; the answer settles it: taken, it
// goes; refused, it stays as unsent; no answer, it stays gone out and he hears that its fate is
// unknown.
TEST_F(KeptSendsTest, ASendIsKeptUntilTheServiceHoldsIt) {
  const struct {
    SendFate fate;
    std::optional<KeptSends::Stage> after;
    const char* told;
  } cases[] = {{SendFate::Taken, std::nullopt, ""},
               {SendFate::NotTaken, KeptSends::Stage::Kept, ""},
               {SendFate::Unknown, KeptSends::Stage::Out, "可能已经发送"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fate));
    KeptSends::drop(key);
    Run run;
    send(run, "回复内容", c.fate);
    ASSERT_EQ(run.requests, 1);
    ASSERT_TRUE(run.asItLeft);
    EXPECT_EQ(run.asItLeft->stage, KeptSends::Stage::Out) << "marked gone out before it left";
    EXPECT_EQ(run.asItLeft->text, "回复内容");
    EXPECT_EQ(base::stringMember(run.asItLeft->fields, "level"), "1");
    EXPECT_EQ(run.heard, (std::vector<std::optional<SendFate>>{c.fate}));
    const auto kept = KeptSends::find(key);
    EXPECT_EQ(kept ? std::optional(kept->stage) : std::nullopt, c.after);
    EXPECT_EQ(alerted(), c.told);
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    harness.advance(1);
  }
}

// The process ends with the request on its way: the next opening offers the text with words that
// it may have been sent; one whose request never left, as unsent; a place he emptied himself and
// left drops it.
TEST_F(KeptSendsTest, WhatWasKeptIsOfferedAgainUntilItIsCleared) {
  ASSERT_FALSE(KeptSends::keep(key, {"未发出的回复", KeptSends::Stage::Kept, std::nullopt, base::Value::object()}));
  auto offer = KeptSends::offer(key);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->text, "未发出的回复");
  EXPECT_FALSE(offer->mayBeSent);

  Run run;
  send(run, "已发出的回复", std::nullopt);
  offer = KeptSends::offer(key);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->text, "已发出的回复");
  EXPECT_TRUE(offer->mayBeSent);

  auto field = ui::TextField::create();
  field->setText(offer->text);
  KeptSends::watchEdits(field, [this] { return key; });
  KeptSends::leftEmpty(key, field->text());
  EXPECT_TRUE(KeptSends::offer(key));
  ASSERT_TRUE(field->replaceText(" \n"));
  KeptSends::leftEmpty(key, field->text());
  EXPECT_FALSE(KeptSends::offer(key));
  EXPECT_FALSE(base::files::exists(base::paths::documents() / KeptSends::fileNameOf(key)));
}

// Only the doctor's own deleting of its text drops what was kept: a field a screen empties in
// code (a reply's mode, a button that opens the field anew, a reload) keeps it, whatever he did
// before; what he typed in its place keeps it too.
TEST_F(KeptSendsTest, OnlyHisOwnDeletingDropsWhatWasKept) {
  using Edit = std::function<void(ui::TextField&)>;
  const auto deleteAll = [](ui::TextField& field) {
    while (field.deleteBackward()) {
    }
  };
  const struct {
    const char* name;
    Edit edit;
    bool dropped;
  } cases[] = {
      {"the screen empties it", [](ui::TextField& field) { field.setText(""); }, false},
      {"he deletes it", deleteAll, true},
      {"he clears it with the clear button", [](ui::TextField& field) { field.clear(); }, true},
      {"he selects it all and types a blank", [](ui::TextField& field) { field.replaceText("\u3000"); }, true},
      {"he deletes it and writes anew", [&](ui::TextField& field) {
         deleteAll(field);
         field.insertText("新的");
       }, false},
      {"he deletes a word, the screen empties it", [](ui::TextField& field) {
         field.deleteBackward();
         field.setText("");
       }, false},
      {"he deletes it, the place offers it again, the screen empties it", [&](ui::TextField& field) {
         deleteAll(field);
         field.setText(KeptSends::offer(key)->text);
         field.setText("");
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(KeptSends::keep(key, {"未发出的回复", KeptSends::Stage::Out, "9", base::Value::object()}));
    auto field = ui::TextField::create();
    field->setText("未发出的回复");
    field->setSelectedRange({6, 0});
    KeptSends::watchEdits(field, [this] { return key; });
    c.edit(*field);
    KeptSends::leftEmpty(key, field->text());
    EXPECT_EQ(!KeptSends::find(key), c.dropped);
    KeptSends::drop(key);
  }
  // A text view's own edits are his as well.
  ASSERT_FALSE(KeptSends::keep(key, {"未发出的回复", KeptSends::Stage::Kept, std::nullopt, base::Value::object()}));
  auto view = ui::TextView::create();
  KeptSends::watchEdits(view, [this] { return key; });
  view->setText("未发出的回复");
  KeptSends::leftEmpty(key, "");
  EXPECT_TRUE(KeptSends::find(key)) << "emptied in code";
  ASSERT_TRUE(view->replaceText(""));
  KeptSends::leftEmpty(key, view->text());
  EXPECT_FALSE(KeptSends::find(key));
}

// The same text again after one with no answer is asked about: "取消" sends nothing and keeps what
// was kept; "发送" sends it. Another text goes at once.
TEST_F(KeptSendsTest, TheSameTextAfterNoAnswerIsAskedAbout) {
  Run first;
  send(first, "回复内容", SendFate::Unknown);
  for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
  harness.advance(1);

  Run again;
  send(again, " 回复内容 ", SendFate::Taken);
  EXPECT_EQ(alerted(), "再次发送吗？");
  ASSERT_TRUE(harness.pressAlertButton("取消"));
  EXPECT_EQ(again.requests, 0);
  EXPECT_EQ(again.heard, (std::vector<std::optional<SendFate>>{std::nullopt}));
  ASSERT_TRUE(KeptSends::find(key));
  EXPECT_EQ(KeptSends::find(key)->stage, KeptSends::Stage::Out);

  send(again, "回复内容", SendFate::Taken);
  ASSERT_TRUE(harness.pressAlertButton("发送"));
  EXPECT_EQ(again.requests, 1);
  EXPECT_FALSE(KeptSends::find(key));

  Run other;
  send(other, "另一条回复", SendFate::Taken);
  EXPECT_EQ(other.requests, 1) << "not asked";
  EXPECT_EQ(alerted(), "");
}

// A send the phone will not keep does not leave, and he is told by what the storage met.
TEST_F(KeptSendsTest, ASendThatCannotBeKeptDoesNotLeave) {
  const struct {
    int error;
    const char* told;
  } cases[] = {{ENOSPC, "空间不足"}, {EROFS, "无法写入"}, {EIO, "暂时无法写入"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    Run run;
    {
      base::files::FailingFileCalls device({{c.error, base::files::FileCall::Open, ""}});
      send(run, "回复内容", SendFate::Taken);
    }
    EXPECT_EQ(run.requests, 0);
    EXPECT_EQ(run.heard, (std::vector<std::optional<SendFate>>{std::nullopt}));
    EXPECT_EQ(alerted(), c.told);
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    harness.advance(1);
  }
}

// An entry of a list of the tests' own: its name and its words.
struct Entry {
  std::string id;
  std::string text;
};

// The lookup in `list` (none: it could not be read), counting its reads in `reads`.
KeptSends::Lookup lookupIn(std::optional<KeptSends::Listed<Entry>> list, KeptSends::Ids ids = KeptSends::Ids::Own,
                           std::shared_ptr<int> reads = std::make_shared<int>()) {
  return KeptSends::listLookup<Entry>(
      [list, reads](auto done) {
        ++*reads;
        done(list);
      },
      [](const Entry& entry) { return entry.id; },
      [](const Entry& entry, const KeptSends::Send& send) { return entry.text == send.text; }, ids);
}

KeptSends::Listed<Entry> listed(std::vector<Entry> newestFirst, bool whole = true) { return {std::move(newestFirst), whole}; }

// A send is known taken only by an entry above its mark that holds its words; the same words
// below it are an earlier send; where the list cannot place it against the mark, or was not read,
// nobody knows. Entries named by their words may bear the mark's name twice.
TEST(KeptSendsLookup, AListTellsOfASendOnlyByWhatStandsAboveItsMark) {
  using KeptSends::Ids;
  const struct {
    const char* name;
    std::optional<KeptSends::Listed<Entry>> list;
    std::optional<std::string> mark;
    Ids ids;
    SendFate fate;
    std::optional<std::string> newest;
  } cases[] = {
      {"above the mark", listed({{"3", "回复"}, {"2", "别的"}}), "2", Ids::Own, SendFate::Taken, "3"},
      {"below the mark", listed({{"2", "别的"}, {"1", "回复"}}), "2", Ids::Own, SendFate::NotTaken, "2"},
      {"nothing came", listed({{"2", "别的"}}), "2", Ids::Own, SendFate::NotTaken, "2"},
      {"the list was empty", listed({{"1", "回复"}}), "", Ids::Own, SendFate::Taken, "1"},
      {"still empty", listed({}), "", Ids::Own, SendFate::NotTaken, ""},
      {"the mark gone from a page with more after it", listed({{"9", "回复"}, {"8", "别的"}}, false), "2", Ids::Own,
       SendFate::Unknown, "9"},
      {"the mark gone, nothing of it on a page with more", listed({{"9", "别的"}}, false), "2", Ids::Own,
       SendFate::Unknown, "9"},
      {"no mark was read", listed({{"1", "回复"}}), std::nullopt, Ids::Own, SendFate::Unknown, "1"},
      {"not read", std::nullopt, "2", Ids::Own, SendFate::Unknown, std::nullopt},
      {"named by words, above the mark", listed({{"回复", "回复"}, {"开会", "开会"}, {"开会", "开会"}}), "开会",
       Ids::Content, SendFate::Taken, "回复"},
      {"named by words, between two of the mark's name", listed({{"开会", "开会"}, {"回复", "回复"}, {"开会", "开会"}}),
       "开会", Ids::Content, SendFate::Unknown, "开会"},
      {"named by words, the mark holds the same", listed({{"回复", "回复"}, {"回复", "回复"}}), "回复", Ids::Content,
       SendFate::Unknown, "回复"},
      {"named by words, the mark alone holds the same", listed({{"回复", "回复"}}), "回复", Ids::Content,
       SendFate::NotTaken, "回复"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<KeptSends::Looked> looked;
    lookupIn(c.list, c.ids).look({"回复", KeptSends::Stage::Out, c.mark, base::Value::object()},
                                 [&](KeptSends::Looked l) { looked = l; });
    ASSERT_TRUE(looked);
    EXPECT_EQ(looked->fate, c.fate);
    EXPECT_EQ(looked->newest, c.newest);
  }
}

// With a lookup, the list is read before the send leaves and its newest entry kept as the mark;
// a kind told by a state reads nothing first.
TEST_F(KeptSendsTest, ASendGoesOutMarkedWithTheNewestEntryOfItsList) {
  Run run;
  auto reads = std::make_shared<int>();
  KeptSends::send(
      key, "回复内容", base::Value::object(), kWords,
      [&run, this](std::function<void(SendFate)> answered) {
        ++run.requests;
        run.asItLeft = KeptSends::find(key);
        answered(SendFate::Unknown);
      },
      nullptr, lookupIn(listed({{"7", "别的"}, {"6", "回复内容"}}), KeptSends::Ids::Own, reads));
  ASSERT_TRUE(run.asItLeft);
  EXPECT_EQ(run.asItLeft->newest, "7");
  EXPECT_EQ(*reads, 1);

  KeptSends::drop(key);
  KeptSends::Lookup byState = lookupIn(listed({{"7", "别的"}}), KeptSends::Ids::Own, reads);
  byState.marks = false;
  Run other;
  KeptSends::send(
      key, "另一条", base::Value::object(), kWords,
      [&other, this](std::function<void(SendFate)> answered) {
        other.asItLeft = KeptSends::find(key);
        answered(SendFate::Taken);
      },
      nullptr, byState);
  ASSERT_TRUE(other.asItLeft);
  EXPECT_FALSE(other.asItLeft->newest);
  EXPECT_EQ(*reads, 1) << "nothing read before it went";
}

// The same text again after no answer is looked up before he is asked: held by the service, it
// does not go and is done, unless it goes to another this time; not there, it goes at once; he is
// asked only where the list cannot tell.
TEST_F(KeptSendsTest, TheSameTextAgainIsLookedUpBeforeHeIsAsked) {
  const struct {
    const char* name;
    std::optional<KeptSends::Listed<Entry>> list;
    base::Value fields;  // the second send's
    int requests;
    bool asked;
    std::optional<SendFate> heard;
    bool keptAfter;
  } cases[] = {
      {"held", listed({{"8", "回复内容"}, {"7", "别的"}}), base::Value::object(), 0, false, SendFate::Taken, false},
      {"held, and the same words go to another", listed({{"8", "回复内容"}, {"7", "别的"}}), base::Value{{"to", "2"}},
       1, false, SendFate::Unknown, true},
      {"not there", listed({{"7", "别的"}}), base::Value::object(), 1, false, SendFate::Unknown, true},
      {"not read", std::nullopt, base::Value::object(), 0, true, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeptSends::drop(key);
    KeptSends::send(
        key, "回复内容", base::Value::object(), kWords,
        [](std::function<void(SendFate)> answered) { answered(SendFate::Unknown); }, nullptr,
        lookupIn(listed({{"7", "别的"}})));
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    harness.advance(1);

    Run again;
    KeptSends::send(
        key, "回复内容", c.fields, kWords,
        [&again](std::function<void(SendFate)> answered) {
          ++again.requests;
          answered(SendFate::Unknown);
        },
        [&again](std::optional<SendFate> heard) { again.heard.push_back(heard); }, lookupIn(c.list));
    EXPECT_EQ(alerted() == "再次发送吗？", c.asked);
    if (c.asked) {
      ASSERT_TRUE(harness.pressAlertButton("取消"));
    }
    EXPECT_EQ(again.requests, c.requests);
    EXPECT_EQ(again.heard, (std::vector<std::optional<SendFate>>{c.heard}));
    EXPECT_EQ(KeptSends::find(key).has_value(), c.keptAfter);
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    harness.advance(1);
  }
}

// At the next opening a send gone out with no answer is looked up: held, it goes and nothing is
// offered; not there, it is offered as unsent and kept so; unread, with words. One kept before
// its request left, or still on its way in this run, is offered as it stands, unread.
TEST_F(KeptSendsTest, TheNextOpeningLooksUpASendWithNoAnswer) {
  const struct {
    const char* name;
    KeptSends::Stage stage;
    std::optional<KeptSends::Listed<Entry>> list;
    std::optional<bool> mayBeSent;  // nothing offered
    std::optional<KeptSends::Stage> keptAfter;
    int reads;
  } cases[] = {
      {"held", KeptSends::Stage::Out, listed({{"8", "回复内容"}, {"7", "别的"}}), std::nullopt, std::nullopt, 1},
      {"not there", KeptSends::Stage::Out, listed({{"7", "别的"}}), false, KeptSends::Stage::Kept, 1},
      {"not read", KeptSends::Stage::Out, std::nullopt, true, KeptSends::Stage::Out, 1},
      {"never left", KeptSends::Stage::Kept, listed({{"8", "回复内容"}, {"7", "别的"}}), false, KeptSends::Stage::Kept,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(KeptSends::keep(key, {"回复内容", c.stage, "7", base::Value{{"level", "1"}}}));
    auto reads = std::make_shared<int>();
    std::vector<std::optional<KeptSends::Offer>> offered;
    KeptSends::offer(key, lookupIn(c.list, KeptSends::Ids::Own, reads),
                     [&](std::optional<KeptSends::Offer> offer) { offered.push_back(offer); });
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0] ? std::optional(offered[0]->mayBeSent) : std::nullopt, c.mayBeSent);
    if (offered[0]) {
      EXPECT_EQ(offered[0]->text, "回复内容");
    }
    const auto kept = KeptSends::find(key);
    EXPECT_EQ(kept ? std::optional(kept->stage) : std::nullopt, c.keptAfter);
    EXPECT_EQ(*reads, c.reads);
  }

  // On its way in this run: its answer settles it, and the list may not show it yet.
  KeptSends::drop(key);
  std::function<void(SendFate)> answer;
  KeptSends::send(
      key, "回复内容", base::Value::object(), kWords,
      [&answer](std::function<void(SendFate)> answered) { answer = std::move(answered); }, nullptr);
  ASSERT_TRUE(answer);
  auto reads = std::make_shared<int>();
  std::optional<KeptSends::Offer> offered;
  KeptSends::offer(key, lookupIn(listed({{"7", "别的"}}), KeptSends::Ids::Own, reads),
                   [&](std::optional<KeptSends::Offer> offer) { offered = offer; });
  ASSERT_TRUE(offered);
  EXPECT_EQ(*reads, 0);
  EXPECT_EQ(KeptSends::find(key)->stage, KeptSends::Stage::Out);
  answer(SendFate::Taken);
  EXPECT_FALSE(KeptSends::find(key));
}

// A refusal the phone could not note leaves the send gone out on the disk; an opening in the same
// run, the storage still full, offers it as plainly unsent, as the service answered, whatever its
// list would show.
TEST_F(KeptSendsTest, ARefusalThePhoneCouldNotNoteIsOfferedAsUnsentInTheRun) {
  {
    std::function<void(SendFate)> answer;
    KeptSends::send(
        key, "回复内容", base::Value::object(), kWords,
        [&answer](std::function<void(SendFate)> answered) { answer = std::move(answered); }, nullptr,
        lookupIn(listed({{"7", "别的"}})));
    ASSERT_TRUE(answer);
    base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Open, ""}});
    answer(SendFate::NotTaken);
  }
  ASSERT_TRUE(KeptSends::find(key));
  EXPECT_EQ(KeptSends::find(key)->stage, KeptSends::Stage::Kept) << "the refusal holds for the run";
  const auto onDisk = testing_support::keptOnDisk(key);
  ASSERT_TRUE(onDisk);
  ASSERT_EQ(onDisk->stage, KeptSends::Stage::Out) << "the phone could not note the refusal";
  base::files::FailingFileCalls stillFull({{ENOSPC, base::files::FileCall::Open, ""}});
  std::optional<KeptSends::Offer> offered;
  KeptSends::offer(key, lookupIn(listed({{"7", "别的"}})), [&](std::optional<KeptSends::Offer> offer) { offered = offer; });
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->text, "回复内容");
  EXPECT_FALSE(offered->mayBeSent);
}

// A refusal the phone could not write down holds for the run: the send is unsent, never "may
// already be sent", and the list is not read for it; the file, still gone out, is written at the
// next offer that can. The next start reads the file as it stands, and the list settles it.
TEST_F(KeptSendsTest, ARefusalThePhoneCouldNotNoteHoldsForTheRunAndTheListSettlesItAtTheNextStart) {
  std::function<void(SendFate)> answer;
  KeptSends::send(
      key, "回复内容", base::Value::object(), kWords,
      [&](std::function<void(SendFate)> answered) { answer = std::move(answered); }, {});
  ASSERT_TRUE(answer);
  const auto onDisk = [&] { return testing_support::keptOnDisk(key); };
  const auto offeredWith = [this](const KeptSends::Lookup& lookup) {
    std::optional<KeptSends::Offer> heard;
    KeptSends::offer(key, lookup, [&](std::optional<KeptSends::Offer> offer) { heard = std::move(offer); });
    return heard;
  };
  {
    base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Open, ""}});
    answer(SendFate::NotTaken);
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->stage, KeptSends::Stage::Out) << "the phone could not write it down";
    auto reads = std::make_shared<int>();
    const auto offer = offeredWith(lookupIn(std::nullopt, KeptSends::Ids::Own, reads));
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->mayBeSent) << "refused, for the run";
    EXPECT_EQ(*reads, 0);

    // The next start, its home as the phone left it.
    const testing_support::OutsideFolder outside(sandbox);
    const std::filesystem::path next = outside.path / "next";
    std::filesystem::copy(sandbox.home(), next, std::filesystem::copy_options::recursive);
    base::paths::setHome(next);
    EXPECT_EQ(KeptSends::find(key)->stage, KeptSends::Stage::Out);
    const auto again = offeredWith(lookupIn(listed({{"7", "别的"}}), KeptSends::Ids::Own, reads));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->mayBeSent) << "the list shows it not taken";
    EXPECT_EQ(*reads, 1);
    base::paths::setHome(sandbox.home());
  }
  // The storage takes writes again: the next offer writes down what the run held.
  EXPECT_TRUE(offeredWith(lookupIn(std::nullopt)));
  ASSERT_TRUE(onDisk());
  EXPECT_EQ(onDisk()->stage, KeptSends::Stage::Kept);
  EXPECT_EQ(alerted(), "") << "never told unknown";
}

// A file reads back only as the send of its own key; the bytes of another key's, or none, do not.
TEST_F(KeptSendsTest, AFileReadsOnlyAsTheSendOfItsKey) {
  const KeptSends::Send send{"内容", KeptSends::Stage::Out, "", base::Value{{"pid", "3"}}};
  const auto bytes = KeptSends::bytesOf(key, send);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(KeptSends::sendFrom(*bytes, key), send);
  EXPECT_FALSE(KeptSends::sendFrom(*bytes, KeptSends::keyOf("questions.answer\n8", "10086")));
  EXPECT_FALSE(KeptSends::sendFrom("not a property list", key));
  EXPECT_NE(KeptSends::fileNameOf(key), KeptSends::fileNameOf(KeptSends::keyOf("questions.answer\n7", "10087")));
}

// Each doctor's sends are in a folder of his own: whether he has one kept, and his log-out's drop,
// look at his alone. A send an earlier version kept beside every doctor's is found where it was,
// and lives in his folder from its next keep; a drop takes it wherever it stands.
TEST_F(KeptSendsTest, EachDoctorsSendsAreHisAloneToFindAndToDrop) {
  const std::string his = KeptSends::keyOf("clinic.stop", "10086");
  const std::string other = KeptSends::keyOf("clinic.stop", "10087");
  const KeptSends::Send send{"外出开会", KeptSends::Stage::Kept, std::nullopt, base::Value::object()};
  EXPECT_FALSE(KeptSends::holdsFor("10086"));
  ASSERT_FALSE(KeptSends::keep(his, send));
  ASSERT_FALSE(KeptSends::keep(key, send));
  ASSERT_FALSE(KeptSends::keep(other, send));
  EXPECT_TRUE(KeptSends::holdsFor("10086"));
  EXPECT_TRUE(KeptSends::holdsFor("10087"));
  EXPECT_FALSE(KeptSends::holdsFor("1008"));
  ASSERT_TRUE(KeptSends::dropFor("10086"));
  EXPECT_FALSE(KeptSends::holdsFor("10086"));
  EXPECT_FALSE(KeptSends::find(his));
  EXPECT_FALSE(KeptSends::find(key));
  EXPECT_EQ(KeptSends::find(other), send) << "another doctor's stays";

  // As an earlier version kept it: in the folder of every doctor's sends, by the digest alone.
  const auto earlier = base::paths::documents() / KeptSends::kFolder /
                       std::filesystem::path(KeptSends::fileNameOf(his)).filename();
  ASSERT_TRUE(base::files::writeAtomically(earlier, *KeptSends::bytesOf(his, send)));
  EXPECT_EQ(KeptSends::find(his), send);
  KeptSends::Send later = send;
  later.text = "外出开会，下周一恢复";
  ASSERT_FALSE(KeptSends::keep(his, later));
  EXPECT_FALSE(base::files::exists(earlier));
  EXPECT_EQ(KeptSends::find(his), later);
  ASSERT_TRUE(base::files::writeAtomically(earlier, *KeptSends::bytesOf(his, send)));
  KeptSends::drop(his);
  EXPECT_FALSE(base::files::exists(earlier));
  EXPECT_FALSE(KeptSends::find(his));
}

}  // namespace
