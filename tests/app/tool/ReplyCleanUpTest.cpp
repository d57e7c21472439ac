/*
 * Follows a server reply from parsed JSON to a command's answer: CommonTool swaps nulls for empty
 * texts, and ApiReply reads the code and the words and settles on accepted or refused. Tables of
 * raw JSON are parsed and judged, and several are judged again after the clean-up, because both
 * forms must give the same verdict. The closing tests host a view controller and drive alerts
 * through it; there the number of standing alerts is shared state, so each step depends on what
 * the step before left on screen.
 */
#include "Tool/ApiReply.h"
#include "Tool/CommonTool.h"
#include "Tool/ScreenMessage.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/JsonDepth.h"

#include "support/AppHarness.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/ViewController.h"

using base::Value;

namespace {

// The test library builds a new fixture for each test, so the sandbox is set up before a test's
// body runs and torn down after it, and no test sees another's settings or files.
struct ReplyCleanUpTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// The input places nulls directly in an object, beside a number in an array, in an object inside
// an array and two arrays deep. Each becomes "" in place, so array lengths and positions hold:
// [null,1] becomes ["",1], not [1]. Numbers, booleans and texts must pass through with their types
// intact.
TEST_F(ReplyCleanUpTest, NullDicTurnsNullsIntoEmptyTextsAtEveryDepthAndKeepsTheRest) {
  auto reply = base::parseJson(R"({"code":0,"data":{"a":null,"b":[null,1],"c":[{"d":null,"e":[[null]]}]},
                                   "msg":"ok","ok":true,"rate":1.5})");
  auto cleaned = CommonTool::nullDic(reply);
  EXPECT_EQ(cleaned, base::parseJson(R"({"code":0,"data":{"a":"","b":["",1],"c":[{"d":"","e":[[""]]}]},
                                         "msg":"ok","ok":true,"rate":1.5})"));
  EXPECT_TRUE(cleaned["code"].is_number()) << "the code stays the number 0";
  std::vector<std::string> keys;
  for (const auto& [key, value] : cleaned.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"code", "data", "msg", "ok", "rate"})) << "the server's order is kept";
}

// A caller of nullDic can look up keys in the result without first testing its type, because a
// null, a list, a text or a number all give {}. The input is not wrapped or passed on.
TEST_F(ReplyCleanUpTest, WhatIsNotADictionaryCleansToAnEmptyOne) {
  for (const char* json : {"null", "[1,null]", "\"text\"", "7"}) {
    EXPECT_EQ(CommonTool::nullDic(base::parseJson(json)), Value::object()) << json;
  }
  // nullArr keeps the mirrored rule: an object gives [], while a real array is cleaned item by
  // item, including the nulls of objects inside it.
  EXPECT_EQ(CommonTool::nullArr(base::parseJson(R"({"a":null})")), Value::array());
  EXPECT_EQ(CommonTool::nullArr(base::parseJson("[null,{\"a\":null},\"x\"]")), base::parseJson(R"(["",{"a":""},"x"])"));

  // Seen value by value, only null is replaced. False and an empty array also count as "nothing"
  // in a loose sense, yet both must come back unchanged.
  EXPECT_EQ(CommonTool::changeType(nullptr), "");
  EXPECT_EQ(CommonTool::changeType(false), false);
  EXPECT_EQ(CommonTool::changeType("文本"), "文本");
  EXPECT_EQ(CommonTool::changeType(Value::array()), Value::array());
  EXPECT_EQ(CommonTool::stringToString("同"), "同");
  EXPECT_EQ(CommonTool::nullToString(), "");
}

TEST_F(ReplyCleanUpTest, ADeeplyNestedReplyIsCleanedWithoutRunningOutOfStack) {
  // The outer object is one level, so data may hold arrays one less deep than the limit.
  const auto nested = [](std::size_t depth) {
    // A depth of 2 gives {"data":[[null]]}: the null sits inside as many arrays as asked, and the
    // object around them adds one more level.
    return "{\"data\":" + std::string(depth, '[') + "null" + std::string(depth, ']') + "}";
  };
  const std::size_t deepest = base::kMaxValueDepth - 1;
  auto cleaned = CommonTool::nullDic(base::parseJson(nested(deepest)));
  // Walks down by pointer in a loop, so the check itself neither copies the nested value nor
  // recurses. The loop ends at the innermost "", which is no array, and the count then shows that
  // the clean-up dropped and added no level.
  const Value* level = &cleaned["data"];
  std::size_t levels = 0;
  while (level->is_array() && level->size() == 1) {
    level = &(*level)[0];
    ++levels;
  }
  EXPECT_EQ(levels, deepest);
  EXPECT_EQ(*level, "");

  // One level too many tests the exact edge, and 200000 a depth far past it. Both are turned away
  // by the parser, and nullDic treats the discarded value like any other non-object and gives {}.
  for (std::size_t depth : {deepest + 1, std::size_t{200000}}) {
    SCOPED_TRACE(depth);
    const auto refused = base::parseJson(nested(depth));
    EXPECT_TRUE(refused.is_discarded()) << "deeper than the limit is malformed";
    EXPECT_EQ(CommonTool::nullDic(refused), Value::object());
  }
}

TEST_F(ReplyCleanUpTest, EveryReplyIsReadByOneRuleAndOneWithoutCodeIsNeverASuccess) {
  // This text doubles as a marker in the table: a row expecting it also expects isBadReply() to be
  // true, and a row with any other text expects false.
  const std::string bad = "服务器返回数据异常，请稍后重试";
  using Kind = ApiAnswer<base::Value>::Kind;
  // The reply's own words are shown only when its code can be read as a whole number. {"code":"2"}
  // with a message is refused with that message, while {"code":"ok","msg":"x"} is refused with the
  // fixed text and its "x" is dropped. A readable code without words gives an empty text, which is
  // not the same as a bad reply.
  const struct {
    const char* reply;
    Kind kind;
    std::string text;
  } cases[] = {
      // Success, as a number or as a text.
      {R"({"code":0})", Kind::Accepted, ""},
      {R"({"code":"0","msg":"成功"})", Kind::Accepted, ""},
      // A refusal shows the server's own words, also when it sent none.
      {R"({"code":1,"msg":"验证码错误"})", Kind::Refused, "验证码错误"},
      {R"({"code":"2","msg":"手机号已注册"})", Kind::Refused, "手机号已注册"},
      {R"({"code":-1,"msg":null})", Kind::Refused, ""},
      {R"({"code":3})", Kind::Refused, ""},
      // Nothing says how it went: the user is told the reply was odd, never "success".
      {R"({})", Kind::Refused, bad},
      {R"({"code":"","msg":"x"})", Kind::Refused, bad},  // a null code after the clean-up
      {R"({"code":null,"msg":"x"})", Kind::Refused, bad},
      {R"({"code":"  ","msg":"x"})", Kind::Refused, bad},
      {R"({"code":"ok","msg":"x"})", Kind::Refused, bad},
      {R"({"code":true})", Kind::Refused, bad},
      {R"([{"code":0}])", Kind::Refused, bad},
      {R"("code")", Kind::Refused, bad},
      {"null", Kind::Refused, bad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const auto answer = ApiReply::answer(base::parseJson(c.reply));
    EXPECT_EQ(answer.kind(), c.kind);
    EXPECT_EQ(answer.text(), c.text);
    EXPECT_EQ(answer.isBadReply(), c.text == bad);
  }

  // Passes through both stages as an empty body would: nullptr becomes {}, {} has no code, and the
  // missing code makes it a bad reply.
  const auto empty = ApiReply::answer(CommonTool::nullDic(nullptr));
  EXPECT_TRUE(empty.isRefused()) << "an empty body cleans to {} with no code: no success";
  EXPECT_EQ(empty.text(), bad);
  // The single readers hold to the same rules on their own: digits in a text count as the number,
  // and asking a list for its message gives "" rather than failing.
  EXPECT_EQ(ApiReply::code(base::parseJson(R"({"code":"2"})")), 2);
  EXPECT_EQ(ApiReply::message(base::parseJson(R"([1])")), "");
}

// Only a code that is surely zero is acceptance: every other whole number, of any size and
// sent as a number or as digits, is a refusal with the reply's words, and a code that is no
// whole number says nothing of success. No reading cuts a code to an int on the way.
TEST_F(ReplyCleanUpTest, ACodeIsAcceptanceOnlyWhenItIsExactlyZero) {
  // As in the table before, this text marks the rows where isBadReply() must be true. The other
  // refusals must carry the words sent with the reply, so the two kinds of refusal cannot be
  // confused.
  const std::string bad = "服务器返回数据异常，请稍后重试";
  const std::string refused = "账号已冻结";
  using Kind = ApiAnswer<base::Value>::Kind;
  // Many rows are picked because a narrower type would misread them. 18446744073709551616 is 2 to
  // the 64th and would wrap to 0, a false success. As a double, 0.99999999999999999999 becomes 1,
  // 4503599627370496.5 loses its half and 1e-400 becomes 0, so the verdict has to rest on the
  // number as written. Zero itself counts only in integer form: 0 and -0 are accepted, 0.0 is not.
  const struct {
    const char* code;
    Kind kind;
    std::string text;
  } cases[] = {
      {"0", Kind::Accepted, ""},
      {"-0", Kind::Accepted, ""},
      {R"("0")", Kind::Accepted, ""},
      {R"("-0")", Kind::Accepted, ""},
      {"1", Kind::Refused, refused},
      {"-1", Kind::Refused, refused},
      {"4294967295", Kind::Refused, refused},
      {"2147483648", Kind::Refused, refused},
      {"-2147483649", Kind::Refused, refused},
      {"9223372036854775808", Kind::Refused, refused},
      {"12345678901234567890", Kind::Refused, refused},
      {"18446744073709551616", Kind::Refused, refused},
      {"-99999999999999999999", Kind::Refused, refused},
      {"4294967295.0", Kind::Refused, refused},
      {"1e300", Kind::Refused, refused},
      {R"("4294967295")", Kind::Refused, refused},
      {R"("-1")", Kind::Refused, refused},
      {R"("123456789012345678901234567890")", Kind::Refused, refused},
      {"0.5", Kind::Refused, bad},
      {"-0.9", Kind::Refused, bad},
      {"0.99999999999999999999", Kind::Refused, bad},
      {"-0.99999999999999999999", Kind::Refused, bad},
      {"1.9999999999999999999", Kind::Refused, bad},
      {"9999.999999999999999", Kind::Refused, bad},
      {"99999999999999999999e-20", Kind::Refused, bad},
      {"4503599627370496.5", Kind::Refused, bad},
      {"0.0", Kind::Refused, bad},
      {"1e-400", Kind::Refused, bad},
      {"1e400", Kind::Refused, bad},
      {"NaN", Kind::Refused, bad},
      {R"("0x0")", Kind::Refused, bad},
      {R"(" 0")", Kind::Refused, bad},
      {R"("0.0")", Kind::Refused, bad},
      {R"("+1")", Kind::Refused, bad},
      {R"("-")", Kind::Refused, bad},
      {R"("1e3")", Kind::Refused, bad},
      {R"({})", Kind::Refused, bad},
      {R"([0])", Kind::Refused, bad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The code is pasted in unquoted, so a row that carries its own quotes sends a text and one
    // without sends a number.
    const Value reply = base::parseJson(std::string(R"({"code":)") + c.code + R"(,"msg":"账号已冻结"})");
    // Even 1e400 and NaN must leave a readable object. Otherwise a bad verdict could come from a
    // discarded document and would say nothing about how the code was read.
    ASSERT_TRUE(reply.is_object());
    const auto answer = ApiReply::answer(reply);
    EXPECT_EQ(answer.kind(), c.kind);
    EXPECT_EQ(answer.text(), c.text);
    EXPECT_EQ(answer.isBadReply(), c.text == bad);
    // The cleaned reply, as the shared client hands it on, reads the same.
    EXPECT_EQ(ApiReply::answer(CommonTool::nullDic(reply)).kind(), c.kind);
    // A command that compares the code sees no small code in a large one (4294967295 is -1 in 32 bits).
    const std::string code = c.code;
    // The numeric reader and the verdict must agree in both directions. A row such as 0.0, refused
    // as bad, must not read as 0 here either.
    EXPECT_EQ(ApiReply::code(reply) == 0, c.kind == Kind::Accepted);
    EXPECT_EQ(ApiReply::code(reply) == -1, code == "-1" || code == R"("-1")");
  }
}

// A command's own codes (a praise's 1 and 2, the invitation's 10000, an already-signed -1) are
// met only by the number written as an integer or as digits: a fraction a double rounds to it,
// or the number written with a fraction or an exponent, equals none of them.
TEST_F(ReplyCleanUpTest, AFractionOrAnExponentNeverEqualsACommandsOwnCode) {
  const std::int64_t commandCodes[] = {0, 1, 2, -1, 10000};
  // The last two rows guard against cut-off bits: 4294967297 is 2 to the 32nd plus 1 and
  // 18446744073709551617 is 2 to the 64th plus 1, so either would turn into code 1 if narrowed to
  // 32 bits.
  const struct {
    const char* field;
    // An empty optional compares unequal to every number, so one column gives the expected result
    // for all five command codes: "2" must match 2 and miss the other four, and nullopt must miss
    // all five.
    std::optional<std::int64_t> equals;
  } cases[] = {
      {"1", 1},
      {R"("2")", 2},
      {"10000", 10000},
      {"-1", -1},
      {R"("-1")", -1},
      {"0", 0},
      {"0.99999999999999999999", std::nullopt},
      {"1.9999999999999999999", std::nullopt},
      {"9999.999999999999999", std::nullopt},
      {"-0.99999999999999999999", std::nullopt},
      {"-1.0000000000000000001", std::nullopt},
      {"1.0", std::nullopt},
      {"2.0", std::nullopt},
      {"1e0", std::nullopt},
      {"1E+0", std::nullopt},
      {"10000.0", std::nullopt},
      {"1e4", std::nullopt},
      {"1.0e4", std::nullopt},
      {"100e2", std::nullopt},
      {"-1.0", std::nullopt},
      {"-1e0", std::nullopt},
      {"0.0", std::nullopt},
      {"1.5", std::nullopt},
      {R"("1.0")", std::nullopt},
      {R"("1e0")", std::nullopt},
      {R"(" 1")", std::nullopt},
      {R"("1abc")", std::nullopt},
      {"true", std::nullopt},
      {"4294967297", std::nullopt},
      {"18446744073709551617", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The same literal is sent as both code and state, so field() is held to the rule of code()
    // without a second table.
    const Value reply = base::parseJson(std::string(R"({"code":)") + c.field + R"(,"state":)" + c.field + "}");
    ASSERT_TRUE(reply.is_object());
    for (const std::int64_t number : commandCodes) {
      EXPECT_EQ(ApiReply::code(reply) == number, c.equals == number) << number;
      EXPECT_EQ(ApiReply::code(CommonTool::nullDic(reply)) == number, c.equals == number) << number;
      EXPECT_EQ(ApiReply::field(reply, "state") == number, c.equals == number) << number;
    }
  }
}

// Replies can be long lists: reading one hands the reply itself to the command's mapping.
TEST_F(ReplyCleanUpTest, AnAcceptedReplyIsHandedOnAsItselfNotACopy) {
  const Value reply = base::parseJson(R"({"code":0,"data":[{"id":1},{"id":2}]})");
  const auto envelope = ApiReply::answer(reply);
  ASSERT_TRUE(envelope.isAccepted());
  // Compares addresses, not contents. The answer points at the caller's reply, so that reply has
  // to outlive the answer.
  EXPECT_EQ(envelope.value(), &reply);

  const Value* mapped = nullptr;
  bool answered = false;
  // answering() joins two callbacks: the second maps an accepted reply to a typed answer, and the
  // first receives that answer. The list has two items, so the mapping yields 2, the value the
  // first callback looks for.
  const auto success = ApiReply::answering<int>(
      [&](const ApiAnswer<int>& answer) { answered = answer.isAccepted() && answer.value() == 2; },
      [&](const Value& accepted) {
        mapped = &accepted;
        return ApiAnswer<int>::accepted(static_cast<int>(accepted["data"].size()));
      });
  // Both callbacks must have run by the time this call returns, since the flags are read straight
  // afterwards with no waiting.
  success(nullptr, reply);
  EXPECT_TRUE(answered);
  EXPECT_EQ(mapped, &reply);
}

// Adds a hosted screen for alerts to stand on. As a member of the derived fixture, the harness is
// built after the sandbox and destroyed before it.
struct AlertRuleTest : ReplyCleanUpTest {
  testing_support::AppHarness app;
  void SetUp() override { app.host(ui::ViewController::create()); }
};

TEST_F(AlertRuleTest, TheMessageAlertIsTitledWithOneButton) {
  auto alert = ScreenMessage::showMessage("手机号码格式不正确");
  ASSERT_EQ(app.alerts().size(), 1u);
  // The alert handed back is the very object on screen, so the caller can inspect it. It has no
  // delegate, and pressing its one button is enough to bring the count back to 0.
  EXPECT_EQ(app.alerts()[0], alert);
  EXPECT_EQ(alert->title(), "提示");
  EXPECT_EQ(alert->message(), "手机号码格式不正确");
  ASSERT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  EXPECT_EQ(alert->delegate(), nullptr);
  EXPECT_TRUE(app.pressAlertButton("确定"));
  EXPECT_EQ(CommonTool::backAlertViewNumber(), 0);
}

TEST_F(AlertRuleTest, ANetworkFailureShowsItsAlertOnlyWhenNoAlertStands) {
  EXPECT_EQ(CommonTool::backAlertViewNumber(), 0);
  EXPECT_TRUE(ScreenMessage::showNetworkFailure());
  // The second failure is dropped, not queued: the call returns false, and the list still holds
  // the one alert from the first call.
  EXPECT_FALSE(ScreenMessage::showNetworkFailure());
  ASSERT_EQ(app.alerts().size(), 1u);
  EXPECT_EQ(app.alerts()[0]->message(), "网络连接异常");
  EXPECT_EQ(CommonTool::backAlertViewNumber(), 1);

  // The network alert has to be closed first. Only then is the message alert the one standing, and
  // the refusal below can be put down to it.
  ASSERT_TRUE(app.pressAlertButton("确定"));
  ScreenMessage::showMessage("验证码错误");
  EXPECT_FALSE(ScreenMessage::showNetworkFailure()) << "any standing alert counts, not only the network one";
  EXPECT_EQ(CommonTool::backAlertViewNumber(), 1);
}

}  // namespace
