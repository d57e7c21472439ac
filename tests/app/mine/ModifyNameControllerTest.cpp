// The name editor: which texts it refuses and which it sends, its failures, and what an
// accepted name leaves in the stored records, also once the editor has closed.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/ModifyNameController.h"
#include "ProfileFixture.h"
#include "support/BlankTexts.h"
#include "support/FileSizeLimit.h"
#include "ui/AlertView.h"
#include "ui/Image.h"
#include "ui/TextField.h"

namespace mine_test {
namespace {

using testing_support::FakeReply;

// Each test starts with the signed-in doctor 李医生 and a stored profile of that name, so a changed
// record can be told from one left alone. A round goes open(), save(), then a wait for the answer.
// open() makes a new editor each time, so one test can run many rounds.
class ModifyNameTest : public ProfileFixture {
 protected:
  std::shared_ptr<ModifyNameController> editor;
  // Empty until the block runs, so "not called" differs from "called with an empty name".
  std::optional<std::string> handedBack;

  // The doctor record and the profile are stored separately and checked separately later, so both
  // must begin with the same name.
  void SetUp() override {
    signIn({{"isdoctor", 1}, {"realname", "李医生"}});
    PersonalInfo info;
    info.realname = "李医生";
    ASSERT_TRUE(info.savePersonalInfo(info));
    hostStack();
  }

  // Clears handedBack first: a name left from an earlier round would end the next wait before the
  // new answer had come.
  void open(bool withBlock = true) {
    handedBack.reset();
    editor = AllocDeallocViewController::create<ModifyNameController>();
    editor->setName("李医生");
    if (withBlock) editor->setResumeBlock([this](const std::string& name) { handedBack = name; });
    push(editor);
  }

  // A failed ASSERT ends only this helper. The failure is recorded, but the calling test goes on
  // to its next line.
  void save(const std::string& text) {
    ASSERT_TRUE(harness.fillField(0, text)) << harness.lastError();
    ASSERT_TRUE(harness.tap(saveButtonOf(editor))) << harness.lastError();
  }
};

TEST_F(ModifyNameTest, ShowsTheCurrentNameUnderItsTitle) {
  open();
  EXPECT_EQ(editor->title(), "姓名");
  auto field = firstIn<ui::TextField>(editor->view());
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), "李医生");
  auto button = saveButtonOf(editor);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->backgroundImageForState(ui::Control::Normal)->name(), "save_btn");
}

TEST_F(ModifyNameTest, TextsAreRefusedOrSent) {
  server.on(kEditRoute, FakeReply::json({{"code", 0}}));
  // 5000 characters of three UTF-8 bytes each, 15000 bytes in all: a very long text meets the same
  // rule and message as one of five characters.
  std::string longName;
  for (int i = 0; i < 5000; ++i) longName += "李";
  struct Case {
    std::string text;
    std::string message;  // "" when the name is sent
  };
  // The length rule is tried on both sides of each limit: one and five characters are refused,
  // two, three and four are sent. 李 明 is three characters long, yet the blank inside makes it
  // refused, while a text of blanks alone counts as empty and gets the other message. 一 is U+4E00
  // and the last case holds U+9FFF, the two ends of the basic block of Chinese characters, and
  // both must pass.
  std::vector<Case> cases = {
      {"", "姓名不能为空"},
      {"   ", "姓名不能为空"},
      {"李", "姓名需要输入2~4个汉字"},
      {"王五六七八", "姓名需要输入2~4个汉字"},
      {"Li", "姓名需要输入2~4个汉字"},
      {"李 明", "姓名需要输入2~4个汉字"},
      {"李\t明", "姓名需要输入2~4个汉字"},
      {"李\x7f明", "姓名需要输入2~4个汉字"},
      {longName, "姓名需要输入2~4个汉字"},
      {"李一", ""},
      {"一二", ""},
      {"李一鸣", ""},
      {"王五六七", ""},
      {"李\xe9\xbf\xbf", ""},  // U+9FFF
  };
  // Two or three fillers would pass for two to four characters.
  for (const std::string& blank : testing_support::blankTexts()) cases.push_back({blank, "姓名不能为空"});
  // The server's list of requests grows through the whole loop, so a refused text must leave this
  // count as it is and a sent one must raise it by exactly one.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    // Only the first 40 bytes go into the trace, which keeps the 15000-byte name out of a failure
    // message.
    SCOPED_TRACE("name \"" + c.text.substr(0, 40) + "\"");
    open();
    save(c.text);
    if (!c.message.empty()) {
      EXPECT_EQ(hudText(), c.message);
      harness.advance(1);
      EXPECT_EQ(hudText(), "") << "hidden after half a second";
      EXPECT_EQ(server.requestsTo(kEditRoute).size(), sent);
      EXPECT_EQ(top(), editor) << "the editor stays";
      EXPECT_TRUE(saveButtonOf(editor)->isEnabled());
      // A refusal leaves the editor on the stack, so the loop takes it off itself before the next
      // case pushes another.
      navigation->popViewControllerAnimated(false);
      harness.advance(1);
      continue;
    }
    ASSERT_TRUE(waitForRequests(kEditRoute, ++sent));
    // The form is compared whole, so an extra or missing field fails as much as a wrong name.
    EXPECT_EQ(server.requestsTo(kEditRoute).back().form,
              (net::form::Pairs{{"command", "info"}, {"status", "edit"}, {"userid", kPid}, {"realname", c.text},
                                {"sign", editSign()}}));
    // A request at the server is not yet an answer handled in the editor, hence this second wait
    // before the result is read.
    ASSERT_TRUE(settle([&] { return handedBack.has_value(); }));
    EXPECT_EQ(*handedBack, c.text);
    harness.advance(1);
    EXPECT_NE(top(), editor) << "the editor closes";
    // The next case starts from the old name again.
    signIn({{"isdoctor", 1}, {"realname", "李医生"}});
  }
}

// A real name is what it is without the blanks a keyboard or a paste left around it: it passes
// the rule, goes, is kept and handed back so, and the unchanged name padded is unchanged.
TEST_F(ModifyNameTest, ANameWithBlanksAroundItIsThatName) {
  server.on(kEditRoute, FakeReply::json({{"code", 0}}));
  std::size_t sent = 0;
  for (const std::string& padded : testing_support::paddedTexts("张三")) {
    SCOPED_TRACE(padded);
    open();
    save(padded);
    ASSERT_TRUE(waitForRequests(kEditRoute, ++sent)) << hudText();
    EXPECT_EQ(server.requestsTo(kEditRoute).back().param("realname"), "张三");
    ASSERT_TRUE(settle([&] { return handedBack.has_value(); }));
    EXPECT_EQ(*handedBack, "张三");
    EXPECT_EQ(DoctorInfo::doctorInfo().realname, "张三");
    EXPECT_EQ(PersonalInfo::personalInfo().realname, "张三");
    harness.advance(1);
    EXPECT_NE(top(), editor) << "the editor closes";
    // The round above stored 张三 in the doctor record, so the old name is put back for the next
    // one.
    signIn({{"isdoctor", 1}, {"realname", "李医生"}});
  }
  // These rounds must not raise the server's count: sent keeps its value from the first loop, and
  // the comparison at the end covers all of them at once.
  for (const std::string& padded : testing_support::paddedTexts("李医生")) {
    SCOPED_TRACE(padded);
    open();
    save(padded);
    harness.advance(1);
    EXPECT_NE(top(), editor);
  }
  EXPECT_EQ(server.requestsTo(kEditRoute).size(), sent) << "the unchanged name is sent no more";
}

// No reply is set up because none should be needed. The editor closes as after an accepted name,
// but the block stays uncalled since there is no new name to hand back.
TEST_F(ModifyNameTest, TheUnchangedNameClosesWithoutARequest) {
  open();
  save("李医生");
  harness.advance(1);
  EXPECT_NE(top(), editor);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_FALSE(handedBack.has_value());
}

TEST_F(ModifyNameTest, AcceptedNameIsInBothRecordsAndHandedBack) {
  server.on(kEditRoute, FakeReply::json({{"code", 0}}));
  open();
  save("李一鸣");
  // The records are read as soon as the block has run, so the editor must have written both by
  // then.
  ASSERT_TRUE(settle([&] { return handedBack.has_value(); }));
  EXPECT_EQ(DoctorInfo::doctorInfo().realname, "李一鸣");
  EXPECT_EQ(PersonalInfo::personalInfo().realname, "李一鸣");
  harness.advance(1);
  EXPECT_NE(top(), editor);
}

TEST_F(ModifyNameTest, WithoutABlockTheEditorStays) {
  server.on(kEditRoute, FakeReply::json({{"code", 0}}));
  open(false);
  save("李一鸣");
  // With no block handedBack can never be set, so the stored profile is what shows that the answer
  // was handled.
  ASSERT_TRUE(settle([&] { return PersonalInfo::personalInfo().realname == "李一鸣"; }));
  harness.advance(1);
  EXPECT_EQ(top(), editor);
  EXPECT_TRUE(saveButtonOf(editor)->isEnabled());
}

TEST_F(ModifyNameTest, FailuresKeepTheRecordsAndTheEditor) {
  struct Case {
    FakeReply reply;
    const char* message;
  };
  // A code other than 0, a failed HTTP status, and an answer with no code at all. The last counts
  // as a refusal, not as success. The service's own msg is not shown: the editor uses its fixed
  // texts.
  const Case cases[] = {{FakeReply::json({{"code", 1}, {"msg", "服务器的话"}}), "对不起, 修改失败！"},
                        {FakeReply::text("", "text/html", 502), "对不起！网络原因，修改失败！"},
                        {FakeReply::json({{"msg", "no code"}}), "对不起, 修改失败！"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    server.on(kEditRoute, c.reply);
    open();
    save("李一鸣");
    ASSERT_TRUE(settle([&] { return hudText() == c.message; }));
    EXPECT_EQ(top(), editor);
    EXPECT_TRUE(saveButtonOf(editor)->isEnabled());
    EXPECT_EQ(DoctorInfo::doctorInfo().realname, "李医生");
    EXPECT_EQ(PersonalInfo::personalInfo().realname, "李医生");
    EXPECT_FALSE(handedBack.has_value());
    harness.advance(1);
    EXPECT_EQ(hudText(), "");
    navigation->popViewControllerAnimated(false);
    harness.advance(1);
  }
}

// A name the service took while the phone's storage is full: both records hold it for the run,
// so 我的 shows what the service took, and the doctor hears once a change what was not kept
// (the name on the phone), never that his log-in is lost: the record on the disk still holds it.
TEST_F(ModifyNameTest, ANameTheServiceTookOnAFullPhoneShowsForTheRunAndOnlyItsCopyIsToldNotKept) {
  server.on(kEditRoute, FakeReply::json({{"code", 0}}));
  // Two names in a row show that the second change is told again, not only the first.
  for (const char* name : {"李一鸣", "王五"}) {
    SCOPED_TRACE(name);
    open();
    {
      // The limit lasts until the closing brace. The short advance stays inside it, so what
      // follows the answer also runs while storage is full.
      const testing_support::FileSizeLimit full(16);
      save(name);
      ASSERT_TRUE(settle([&] { return handedBack.has_value(); }));
      harness.advance(0.1);
    }
    EXPECT_EQ(DoctorInfo::doctorInfo().realname, name) << "held for the run";
    EXPECT_EQ(PersonalInfo::personalInfo().realname, name) << "what 我的 shows";
    EXPECT_EQ(DoctorInfo::pidOfRecord(), DoctorInfo::doctorInfo().pid) << "the log-in stays kept";
    std::vector<std::string> told;
    for (const auto& alert : harness.alerts()) {
      told.push_back(alert->message());
      // Dismissed so that the next round finds only its own alert. The exact comparison below then
      // fails on a second alert as well as on a wrong text.
      alert->dismissWithClickedButtonIndex(0, false);
    }
    EXPECT_EQ(told, std::vector<std::string>{"手机存储空间已满,个人资料已修改,但未能保存在手机上"});
    harness.advance(1);
  }
  // Once there is room, the next change is kept and nothing is told.
  open();
  save("赵六");
  ASSERT_TRUE(settle([&] { return handedBack.has_value(); }));
  harness.advance(0.1);
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_EQ(PersonalInfo::personalInfo().realname, "赵六");
}

TEST_F(ModifyNameTest, TheButtonWaitsForTheAnswerAndALateAnswerIsStillStored) {
  FakeReply slow = FakeReply::json({{"code", 0}});
  // The half second leaves time to look at the button and close the editor while the request is
  // still unanswered.
  slow.delay = 0.5;
  server.on(kEditRoute, slow);
  open();
  save("李一鸣");
  EXPECT_FALSE(saveButtonOf(editor)->isEnabled()) << "no second request while one runs";
  // The doctor leaves before the answer.
  navigation->popViewControllerAnimated(false);
  // The pop takes the editor off the stack and this drops the test's own reference, so storing the
  // name must not depend on the test keeping the editor alive.
  editor.reset();
  ASSERT_TRUE(settle([&] { return PersonalInfo::personalInfo().realname == "李一鸣"; }));
  EXPECT_EQ(DoctorInfo::doctorInfo().realname, "李一鸣");
  EXPECT_EQ(server.requestsTo(kEditRoute).size(), 1u);
}

// The counterpart of the test before: here the doctor signs out while the editor stays open, so
// the late name belongs to nobody signed in, or to someone other than the doctor now signed in.
TEST_F(ModifyNameTest, AnAnswerAfterTheDoctorLeftWritesNoRecord) {
  struct Case {
    const char* name;
    const char* nextDoctor;  // "" when nobody signs in meanwhile
  } cases[] = {{"logged out", ""}, {"another doctor signed in", "20001"}};
  FakeReply slow = FakeReply::json({{"code", 0}});
  slow.delay = 0.5;
  server.on(kEditRoute, slow);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are set up again in each round, because the round before ends with them
    // removed.
    signIn({{"isdoctor", 1}, {"realname", "李医生"}});
    PersonalInfo mine;
    mine.realname = "李医生";
    ASSERT_TRUE(mine.savePersonalInfo(mine));
    const std::size_t before = server.requestsTo(kEditRoute).size();
    open();
    save("李一鸣");
    // The request has to be out before the sign-out. With the delayed reply, the records are then
    // removed between the request and its answer.
    ASSERT_TRUE(settle([&] { return server.requestsTo(kEditRoute).size() == before + 1; }));
    DoctorInfo::removeDoctorInfo();
    ASSERT_TRUE(PersonalInfo::removePersonInfo());
    if (*c.nextDoctor) {
      ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", c.nextDoctor}, {"realname", "赵医生"}}));
      PersonalInfo other;
      other.realname = "赵医生";
      ASSERT_TRUE(other.savePersonalInfo(other));
    }
    // No record should change, so there is none to wait for. The button coming back is the sign
    // that the answer was handled, and only then do the checks below mean anything.
    ASSERT_TRUE(settle([&] { return saveButtonOf(editor)->isEnabled(); })) << "the answer came";
    EXPECT_EQ(DoctorInfo::doctorInfo().realname, *c.nextDoctor ? "赵医生" : "");
    EXPECT_EQ(PersonalInfo::personalInfo().realname, *c.nextDoctor ? "赵医生" : "");
  }
}

}  // namespace
}  // namespace mine_test
