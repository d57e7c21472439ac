#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Account/AccountRules.h"
#include "base/Value.h"
#include "support/Sandbox.h"

using base::Value;

namespace {

struct AccountRulesTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

TEST_F(AccountRulesTest, FailureTextSaysWhatAReplyThatDidNotSucceedCameTo) {
  const std::string bad = AccountRules::kBadReplyText;
  const struct {
    const char* reply;
    std::optional<std::string> failure;
  } cases[] = {
      // Nothing says how it went: the user is told the reply was odd, never "success".
      {R"([])", bad},
      {R"("ok")", bad},
      {R"({})", bad},
      {R"({"code": null, "msg": "x"})", bad},
      {R"({"code": "", "msg": "x"})", bad},
      // A refusal shows the server's own words, also when it sent none.
      {R"({"code": 1, "msg": "验证码错误"})", std::string("验证码错误")},
      {R"({"code": "2", "msg": "手机号已注册"})", std::string("手机号已注册")},
      {R"({"code": 3})", std::string()},
      // Success, as a number or as a text.
      {R"({"code": 0, "msg": "成功"})", std::nullopt},
      {R"({"code": "0"})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(AccountRules::failureText(Value::parse(c.reply)), c.failure);
  }
}

}  // namespace
