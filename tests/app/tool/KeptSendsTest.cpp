// The one way a send is kept: a file of its own from the tap, its stage, the answer settling it,
// no answer told as unknown, the same text asked about before it goes again, and the offer at the
// next opening ending once the doctor clears it.

#include "Tool/KeptSends.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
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

  KeptSends::leftEmpty(key, "还在");
  EXPECT_TRUE(KeptSends::offer(key));
  KeptSends::leftEmpty(key, " \n");
  EXPECT_FALSE(KeptSends::offer(key));
  EXPECT_FALSE(base::files::exists(base::paths::documents() / KeptSends::fileNameOf(key)));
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
