/*
 * Drives the introduction editor through its public screen: text is typed, the save button tapped,
 * and the outcome read from the message, the callback and the navigation stack. The flag given to
 * open chooses the rules. With "honour" or "certifyProfile" the text is checked and handed to the
 * resume block without a request; with an empty flag it is posted to the edit route and written to
 * the stored record on code 0. The fixture's open and save must run in that order, and the resume
 * block leaves its text in received, which the tests read afterwards.
 */
#include <memory>
#include <optional>
#include <string>

#include "Mine/PersonalProfileController.h"
#include "ProfileFixture.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextView.h"

namespace mine_test {
namespace {

// Counts pieces, not bytes: repeat("医", 20) is 20 characters but 60 bytes in UTF-8, which is what
// lets the length cases tell the two apart.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class PersonalProfileTest : public ProfileFixture {
 protected:
  std::shared_ptr<PersonalProfileController> editor;
  std::optional<std::string> received;

  // Mode, start text and callback are set before the push, so the screen has them when it is
  // shown. Calling it again replaces editor and pushes another screen, but leaves received as it
  // was.
  void open(const std::string& flag, const std::string& profile = {}) {
    editor = AllocDeallocViewController::create<PersonalProfileController>();
    editor->setTitle("个人简介");
    editor->setFlag(flag);
    editor->setProfile(profile);
    editor->setResumeBlock([this](const std::string& text) { received = text; });
    push(editor);
  }

  // A failed ASSERT leaves this helper but not the calling test, so the checks after a save still
  // run.
  void save(const std::string& text) {
    ASSERT_TRUE(harness.fillField(0, text)) << harness.lastError();
    ASSERT_TRUE(harness.tap(saveButtonOf(editor))) << harness.lastError();
  }

  // The hint under the text.
  static std::string hint(const std::shared_ptr<PersonalProfileController>& screen) {
    // Takes the first label among the direct subviews; "<no hint>" keeps a missing label apart
    // from one with empty text.
    for (const auto& view : screen->view()->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label->text();
    return "<no hint>";
  }
};

TEST_F(PersonalProfileTest, OpensWithTheStartTextAndTheHonourHint) {
  open("honour", "主任医师，十年临床");
  EXPECT_EQ(firstIn<ui::TextView>(editor->view())->text(), "主任医师，十年临床");
  EXPECT_EQ(hint(editor), "最多200字");
  open("certifyProfile");
  EXPECT_EQ(hint(editor), "");
}

TEST_F(PersonalProfileTest, LengthRulesOfTheCertificationModes) {
  struct Case {
    const char* flag;
    std::string text;
    std::optional<std::string> message;  // nothing: accepted
  };
  // Both limits are tried from each side. Two ASCII letters count as one character: 40 times "a"
  // makes 20 and passes, 39 makes less than 20 and is refused. The honour mode has no lower limit
  // beyond not being empty.
  const Case cases[] = {
      {"certifyProfile", "   \n ", "请输入个人简介"},
      {"certifyProfile", repeat("医", 19), "请输入20~200个字"},
      {"certifyProfile", repeat("医", 20), std::nullopt},
      {"certifyProfile", repeat("a", 40), std::nullopt},
      {"certifyProfile", repeat("a", 39), "请输入20~200个字"},
      {"certifyProfile", repeat("医", 200), std::nullopt},
      {"certifyProfile", repeat("医", 201), "请输入20~200个字"},
      {"honour", "", "请输入个人荣誉"},
      {"honour", "奖", std::nullopt},
      {"honour", repeat("奖", 200), std::nullopt},
      {"honour", repeat("奖", 201), "请输入少于等于200字"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " with " + std::to_string(c.text.size()) + " bytes");
    open(c.flag);
    // The callback writes the same member for each case, so an earlier accepted text would
    // otherwise pass for this one.
    received.reset();
    save(c.text);
    if (c.message) {
      EXPECT_EQ(hudText(), *c.message);
      EXPECT_FALSE(received);
      EXPECT_EQ(top(), editor) << "the editor stays";
      EXPECT_TRUE(saveButtonOf(editor)->isEnabled());
      harness.advance(0.5);
      harness.advance(0.5);
      EXPECT_EQ(hudText(), "") << "hidden half a second later";
    } else {
      ASSERT_TRUE(received);
      EXPECT_EQ(*received, c.text);
      harness.advance(1);
      EXPECT_NE(top(), editor) << "the editor closed";
    }
  }
  // Checked after the loop, so it covers accepted and refused texts of both modes.
  EXPECT_EQ(server.requestCount(), 0u) << "the certification modes send nothing";
}

TEST_F(PersonalProfileTest, BoldMarksAreReducedToTheirInside) {
  const std::string inside = repeat("医", 20);
  struct Case {
    std::string text, expected;
  };
  // Text around a closed pair is dropped. Marks in the wrong order, an opening mark without its
  // end, and text without marks come back unchanged.
  const Case cases[] = {
      {"前言<b>" + inside + "</b>后记", inside},
      {"</b>" + inside + "<b>", "</b>" + inside + "<b>"},
      {"<b>" + inside, "<b>" + inside},
      {inside, inside},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PersonalProfileController::reduceBoldMarks(c.text), c.expected) << c.text;
  }
  open("certifyProfile");
  // Without the marks the whole text has 19 + 10 = 29 characters and would be long enough; the
  // refusal shows that the 19 inside are what is counted.
  save("<b>" + repeat("医", 19) + "</b>" + repeat("后", 10));
  EXPECT_EQ(firstIn<ui::TextView>(editor->view())->text(), repeat("医", 19)) << "the view shows the reduced text";
  EXPECT_EQ(hudText(), "请输入20~200个字") << "the length is counted without the marks";
  EXPECT_FALSE(received);
}

TEST_F(PersonalProfileTest, ProfileModeSavesTheIntroductionOnCodeZero) {
  signIn();
  PersonalInfo stored;
  stored.synopsis = "旧的简介";
  // A second field in the record, so that the save can be seen to leave it alone.
  stored.realname = "李医生";
  ASSERT_TRUE(stored.savePersonalInfo(stored));
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}));
  const std::string text = repeat("心", 25);
  open("", "旧的简介");
  save(text);
  // The request reaches the server before its reply is handled, so the callback needs a wait of
  // its own.
  ASSERT_TRUE(waitForRequests(kEditRoute, 1));
  ASSERT_TRUE(settle([&] { return received.has_value(); }));

  const auto request = server.requestsTo(kEditRoute).at(0);
  EXPECT_EQ(request.method, "POST");
  // The whole form is compared, so an additional field fails the test as well as a missing one.
  EXPECT_EQ(request.form, (net::form::Pairs{{"command", "info"},
                                            {"status", "edit"},
                                            {"userid", kPid},
                                            {"synopsis", text},
                                            {"sign", editSign()}}));
  EXPECT_EQ(*received, text);
  const auto after = PersonalInfo::personalInfo();
  EXPECT_EQ(after.synopsis, text);
  EXPECT_EQ(after.realname, "李医生") << "only the field edited changes";
  harness.advance(1);
  EXPECT_NE(top(), editor);
}

TEST_F(PersonalProfileTest, ProfileModeFailuresKeepTheRecordAndTheScreen) {
  signIn();
  PersonalInfo stored;
  stored.synopsis = "旧的简介";
  ASSERT_TRUE(stored.savePersonalInfo(stored));
  struct Case {
    const char* what;
    testing_support::FakeReply reply;
    const char* message;
  };
  // A reply without a code counts as refused even though its msg is "ok". A 500 status gets the
  // network message instead.
  const Case cases[] = {
      {"refused", testing_support::FakeReply::json({{"code", 1}, {"msg", "不允许"}}), "对不起, 修改失败！"},
      {"no code", testing_support::FakeReply::json({{"msg", "ok"}}), "对不起, 修改失败！"},
      {"server error", testing_support::FakeReply::text("busy", "text/html", 500), "对不起，网络原因，修改失败！"},
  };
  // The server keeps its requests across the cases, so the wait is for a running total: 1, 2, then
  // 3.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kEditRoute, c.reply);
    open("", "旧的简介");
    save(repeat("心", 25));
    ASSERT_TRUE(waitForRequests(kEditRoute, ++sent));
    ASSERT_TRUE(settle([&] { return hudText() == c.message; }));
    EXPECT_FALSE(received);
    EXPECT_EQ(top(), editor);
    EXPECT_TRUE(saveButtonOf(editor)->isEnabled());
    EXPECT_EQ(PersonalInfo::personalInfo().synopsis, "旧的简介");
    // The first two cases expect the same message; it has to be gone before the next wait, which
    // it could otherwise satisfy.
    harness.advance(1);
    EXPECT_EQ(hudText(), "");
  }
}

TEST_F(PersonalProfileTest, TheSaveButtonIsDisabledWhileTheRequestRuns) {
  signIn();
  auto slow = testing_support::FakeReply::json({{"code", 0}});
  // Leaves the request running long enough to look at the button and try a second tap.
  slow.delay = 0.3;
  server.on(kEditRoute, slow);
  open("", "");
  save(repeat("心", 25));
  EXPECT_FALSE(saveButtonOf(editor)->isEnabled());
  EXPECT_FALSE(harness.tap(saveButtonOf(editor))) << "a second save cannot start";
  ASSERT_TRUE(settle([&] { return received.has_value(); }));
  // Counted after the reply has been handled, when a second request would have had time to show.
  EXPECT_EQ(server.requestsTo(kEditRoute).size(), 1u);
}

}  // namespace
}  // namespace mine_test
