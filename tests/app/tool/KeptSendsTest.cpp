// The one way a send is kept: a file of its own from the tap, its stage, the answer settling it
// (for the run where the phone cannot write it down), no answer told as unknown, the list of its
// kind looked at before the same text goes again and at the next opening, and the offer ending
// once the doctor deletes its text himself, never as a screen empties its field.

#include "Tool/KeptSends.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  void send(Run& run, const std::string& text, std::optional<SendFate> fate, KeptSends::Look look = {}) {
    KeptSends::send(
        key, text, base::Value{{"level", "1"}}, kWords,
        [&run, fate, this](std::function<void(SendFate)> answered) {
          ++run.requests;
          run.asItLeft = KeptSends::find(key);
          if (fate) answered(*fate);
        },
        [&run](std::optional<SendFate> heard) { run.heard.push_back(heard); }, std::move(look));
  }
  // A list that shows `listed` (nothing: it could not be read), noting the sends it was read for.
  struct List {
    std::optional<KeptSends::Listed> listed;
    std::vector<KeptSends::Send> readFor;
  };
  static KeptSends::Look lookAt(List& list) {
    return [&list](const KeptSends::Send& send, std::function<void(std::optional<KeptSends::Listed>)> seen) {
      list.readFor.push_back(send);
      seen(list.listed);
    };
  }
  std::optional<KeptSends::Offer> offered(const KeptSends::Look& look) {
    std::optional<KeptSends::Offer> heard;
    bool told = false;
    KeptSends::offer(key, look, [&](std::optional<KeptSends::Offer> offer) {
      heard = std::move(offer);
      told = true;
    });
    EXPECT_TRUE(told);
    return heard;
  }
  void dismissAlerts() {
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    harness.advance(1);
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
// it may have been sent; one whose request never left, as unsent; a blank place left drops it.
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

// A refusal the phone could not write down holds for the run: the send is unsent, never "may
// already be sent"; the file, still gone out, is written at the next offer that can. The next
// start reads the file as it stands, and the list settles it.
TEST_F(KeptSendsTest, ARefusalThePhoneCouldNotNoteHoldsForTheRunAndTheListSettlesItAtTheNextStart) {
  std::function<void(SendFate)> answer;
  KeptSends::send(
      key, "回复内容", base::Value::object(), kWords,
      [&](std::function<void(SendFate)> answered) { answer = std::move(answered); }, {});
  ASSERT_TRUE(answer);
  const std::filesystem::path file = base::paths::documents() / KeptSends::fileNameOf(key);
  const auto onDisk = [&] {
    const auto bytes = base::files::read(file, base::files::SizeCap::Record);
    return bytes ? KeptSends::sendFrom(*bytes, key) : std::nullopt;
  };
  {
    base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Open, ""}});
    answer(SendFate::NotTaken);
    ASSERT_TRUE(KeptSends::find(key));
    EXPECT_EQ(KeptSends::find(key)->stage, KeptSends::Stage::Kept) << "refused, for the run";
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->stage, KeptSends::Stage::Out) << "the phone could not write it down";
    const auto offer = KeptSends::offer(key);
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->mayBeSent);

    // The next start, its home as the phone left it.
    const testing_support::OutsideFolder outside(sandbox);
    const std::filesystem::path next = outside.path / "next";
    std::filesystem::copy(sandbox.home(), next, std::filesystem::copy_options::recursive);
    base::paths::setHome(next);
    EXPECT_EQ(KeptSends::find(key)->stage, KeptSends::Stage::Out);
    List list{KeptSends::Listed{"12", SendFate::NotTaken}, {}};
    const auto again = offered(lookAt(list));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->mayBeSent) << "the list shows it not taken";
    ASSERT_EQ(list.readFor.size(), 1u);
    base::paths::setHome(sandbox.home());
  }
  // The storage takes writes again: the next offer writes down what the run held.
  List list{KeptSends::Listed{"12", SendFate::Unknown}, {}};
  EXPECT_TRUE(offered(lookAt(list)));
  EXPECT_TRUE(list.readFor.empty()) << "unsent, for the run";
  ASSERT_TRUE(onDisk());
  EXPECT_EQ(onDisk()->stage, KeptSends::Stage::Kept);
  EXPECT_EQ(alerted(), "") << "never told unknown";
}

// A send whose answer never came is looked up in its list as its place opens: held, it goes and
// nothing is offered; not there, it is offered as unsent (and kept so); where the list cannot
// tell, or could not be read, with words that it may have been sent. One unsent, or on its way in
// this run, is not looked up.
TEST_F(KeptSendsTest, TheListTellsWhatBecameOfASendWithNoAnswerAtTheNextOpening) {
  const struct {
    const char* name;
    std::optional<KeptSends::Listed> listed;
    bool offered;
    bool mayBeSent;
  } cases[] = {
      {"held", KeptSends::Listed{"15", SendFate::Taken}, false, false},
      {"not there", KeptSends::Listed{"12", SendFate::NotTaken}, true, false},
      {"cannot tell", KeptSends::Listed{"15", SendFate::Unknown}, true, true},
      {"unread", std::nullopt, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KeptSends::Send out{"回复内容", KeptSends::Stage::Out, "12", base::Value{{"to", "3"}}};
    ASSERT_FALSE(KeptSends::keep(key, out));
    List list{c.listed, {}};
    const auto offer = offered(lookAt(list));
    EXPECT_EQ(list.readFor, std::vector<KeptSends::Send>{out}) << "looked up with its mark and fields";
    EXPECT_EQ(offer.has_value(), c.offered);
    if (offer) {
      EXPECT_EQ(offer->text, "回复内容");
      EXPECT_EQ(offer->mayBeSent, c.mayBeSent);
    }
    const auto kept = KeptSends::find(key);
    EXPECT_EQ(kept.has_value(), c.offered);
    if (kept) EXPECT_EQ(kept->stage, c.mayBeSent ? KeptSends::Stage::Out : KeptSends::Stage::Kept);
    KeptSends::drop(key);
  }
  ASSERT_FALSE(KeptSends::keep(key, {"未发出", KeptSends::Stage::Kept, std::nullopt, base::Value::object()}));
  List list{KeptSends::Listed{"15", SendFate::Taken}, {}};
  EXPECT_TRUE(offered(lookAt(list)));
  EXPECT_TRUE(list.readFor.empty()) << "an unsent text is no send to look up";

  // On its way: its answer settles it.
  KeptSends::send(
      key, "回复内容", base::Value::object(), kWords, [](std::function<void(SendFate)>) {}, {});
  const auto onItsWay = offered(lookAt(list));
  EXPECT_TRUE(list.readFor.empty());
  ASSERT_TRUE(onItsWay);
  EXPECT_TRUE(onItsWay->mayBeSent);
}

// With a list, a send's mark keeps the newest entry as it goes out; the same text after one with
// no answer is looked for first: held, nothing goes and the place hears it taken; not there, it
// goes without a question; where the list cannot tell, he is asked.
TEST_F(KeptSendsTest, TheSameTextAfterNoAnswerIsLookedUpBeforeHeIsAsked) {
  List list{KeptSends::Listed{"12", SendFate::NotTaken}, {}};
  Run first;
  send(first, "回复内容", SendFate::Unknown, lookAt(list));
  ASSERT_EQ(first.requests, 1);
  ASSERT_TRUE(first.asItLeft);
  EXPECT_EQ(first.asItLeft->newest, std::optional<std::string>("12")) << "the mark keeps the newest entry";
  ASSERT_EQ(list.readFor.size(), 1u);
  EXPECT_EQ(list.readFor[0].stage, KeptSends::Stage::Kept) << "read after the text was kept";
  dismissAlerts();

  const struct {
    const char* name;
    std::optional<KeptSends::Listed> listed;
    bool asked;
    int requests;
    std::vector<std::optional<SendFate>> heard;
  } cases[] = {
      {"not there", KeptSends::Listed{"13", SendFate::NotTaken}, false, 1, {SendFate::Unknown}},
      {"cannot tell", KeptSends::Listed{"14", SendFate::Unknown}, true, 0, {std::nullopt}},
      {"unread", std::nullopt, true, 0, {std::nullopt}},
      {"held", KeptSends::Listed{"14", SendFate::Taken}, false, 0, {SendFate::Taken}},
  };
  std::optional<std::string> mark = "12";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list = {c.listed, {}};
    Run again;
    send(again, " 回复内容 ", SendFate::Unknown, lookAt(list));
    ASSERT_EQ(list.readFor.size(), 1u);
    EXPECT_EQ(list.readFor[0].newest, mark) << "looked for above its own mark";
    const auto alerts = harness.alerts();
    EXPECT_EQ(std::count_if(alerts.begin(), alerts.end(),
                            [](const auto& alert) { return alert->message() == "再次发送吗？"; }),
              c.asked ? 1 : 0);
    if (c.asked) ASSERT_TRUE(harness.pressAlertButton("取消"));
    EXPECT_EQ(again.requests, c.requests);
    if (again.requests) {
      EXPECT_EQ(again.asItLeft->newest, c.listed->newest) << "its new mark";
      mark = c.listed->newest;
    }
    EXPECT_EQ(again.heard, c.heard);
    dismissAlerts();
  }
  EXPECT_FALSE(KeptSends::find(key)) << "held by the service";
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

}  // namespace
