// What the console types for `field` and `type`: a text as it stands, or one that opens with a
// double quote read with the escapes the screen's lines write; a quoted text it cannot read is
// refused in words and types nothing, never typed as it stands, quotes and all.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WalkTest.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace {

class ConsoleTypingTest : public explorer_test::WalkTest {
 protected:
  std::shared_ptr<ui::TextField> input = ui::TextField::create({20, 100, 300, 40});

  ConsoleTypingTest() {
    auto screen = std::make_shared<ui::ViewController>();
    screen->view()->addSubview(input);
    app.host(ui::NavigationController::create(screen));
    input->setText("写好的");
  }
};

TEST_F(ConsoleTypingTest, AQuotedTextIsReadByItsEscapesAndOneItCannotReadTypesNothing) {
  const struct {
    const char* line;
    std::string typed;  // what the input holds after `field 0 LINE`
    const char* why;    // the error's words past "cannot read the quoted text LINE: "; "" for none
  } cases[] = {
      {"糖尿病 病情", "糖尿病 病情", ""},
      {"a\\u200b\"", "a\\u200b\"", ""},
      {"\"  \"", "  ", ""},
      {"\"\\\"引用\\\" \\\\ \\n\\t\"", "\"引用\" \\ \n\t", ""},
      {"\"\u3000\u200b \"", "\u3000\u200b ", ""},
      {"\"\u3000\\u200b \"", "写好的",
       "\\u is no escape of a quoted text, which knows \\\", \\\\, \\n and \\t: type the character itself"},
      {"\"病\\情\"", "写好的",
       "\\情 is no escape of a quoted text, which knows \\\", \\\\, \\n and \\t: type the character itself"},
      {"\"他说\"好\"\"", "写好的", "a double quote inside it is written \\\""},
      {"\"没有结尾", "写好的", "no double quote closes it"},
      {"\"结尾是转义\\\"", "写好的", "no double quote closes it"},
      {"\"", "写好的", "no double quote closes it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    input->setText("写好的");
    const auto result = console.execute(std::string("field 0 ") + c.line);
    EXPECT_EQ(input->text(), c.typed);
    if (std::string(c.why).empty()) {
      EXPECT_EQ(result, Console::Result::Done) << console.lastError();
    } else {
      EXPECT_EQ(result, Console::Result::Failed);
      EXPECT_EQ(console.lastError(), std::string("cannot read the quoted text ") + c.line + ": " + c.why);
    }
  }
}

// `type` reads its text by the same rule as `field`: a quoted text it cannot read types nothing.
TEST_F(ConsoleTypingTest, TypeRefusesWhatFieldRefuses) {
  ASSERT_EQ(console.execute("field 0 \"\""), Console::Result::Done) << console.lastError();
  ASSERT_EQ(console.execute("type \"病情 \""), Console::Result::Done) << console.lastError();
  EXPECT_EQ(input->text(), "病情 ");
  EXPECT_EQ(console.execute("type \"\\u200b\""), Console::Result::Failed);
  EXPECT_EQ(console.lastError(), "cannot read the quoted text \"\\u200b\": \\u is no escape of a quoted text, which "
                                 "knows \\\", \\\\, \\n and \\t: type the character itself");
  EXPECT_EQ(input->text(), "病情 ");
}

}  // namespace
