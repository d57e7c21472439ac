/*
 * Drives AuthenticationContext with scripted results and a sensor switch, and checks what a caller
 * gets back. The script, the switch and the list of prompted reasons are static, shared by the
 * contexts that create() returns, so a test sets them first and asks afterwards. `evaluate` sends
 * one request and turns the main run loop until the reply has been passed from its background
 * queue to the main queue. The fixture's Sandbox keeps one test's state from the next, and
 * settings put into it count once readSettings() has run.
 */
#include "media/AuthenticationContext.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/Dispatch.h"
#include "support/HangGuard.h"
#include "base/RunLoop.h"
#include "support/Sandbox.h"

using media::AuthenticationContext;

namespace {

struct AuthenticationContextTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  const AuthenticationContext::Policy kBiometrics = AuthenticationContext::Policy::DeviceOwnerAuthenticationWithBiometrics;

  // The two thread flags start at the values the tests reject, so a reply that does not arrive
  // cannot pass for one on the right queue.
  struct Outcome {
    bool handedBack = false;
    bool success = false;
    int code = 0;
    bool replyOnMain = true;
    bool handledOnMain = false;
  };

  // Evaluates the way callers do: the reply hands its result to the main queue.
  Outcome evaluate(const std::string& reason) {
    // Both closures share ownership, so a reply that comes after the wait has given up still
    // writes to live memory.
    auto outcome = std::make_shared<Outcome>();
    AuthenticationContext::create()->evaluatePolicy(
        kBiometrics, reason, [outcome](bool success, std::optional<media::Error> error) {
          const bool onMain = base::RunLoop::isMainThread();
          int code = error ? error->code : 0;
          base::dispatch::async(base::dispatch::mainQueue(), [outcome, success, code, onMain] {
            outcome->success = success;
            outcome->code = code;
            outcome->replyOnMain = onMain;
            outcome->handledOnMain = base::RunLoop::isMainThread();
            outcome->handedBack = true;
          });
        });
    // The wait must turn the main loop, because the inner block runs there; simply blocking this
    // thread would hold it back. If the guard ends the wait, the defaults are returned.
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return outcome->handedBack; }, testing_support::hangGuard()));
    return *outcome;
  }
};

TEST_F(AuthenticationContextTest, EachScriptedOutcomeComesBackOnTheMainQueue) {
  const int codes[] = {0, AuthenticationContext::kErrorAuthenticationFailed, AuthenticationContext::kErrorUserCancel,
                       AuthenticationContext::kErrorUserFallback, AuthenticationContext::kErrorBiometryLockout};
  AuthenticationContext::scriptOutcomes({codes, codes + std::size(codes)});
  for (int code : codes) {
    auto outcome = evaluate("兑换");
    EXPECT_EQ(outcome.success, code == 0) << code;
    EXPECT_EQ(outcome.code, code);
    EXPECT_FALSE(outcome.replyOnMain) << "the reply itself comes on a background queue";
    EXPECT_TRUE(outcome.handledOnMain);
  }
  auto unscripted = evaluate("again");
  EXPECT_TRUE(unscripted.success) << "past the script every check succeeds";
  // Five scripted checks and one past the script make 6 prompts.
  EXPECT_EQ(AuthenticationContext::promptedReasons().size(), std::size(codes) + 1);
  EXPECT_EQ(AuthenticationContext::promptedReasons().front(), "兑换");
}

TEST_F(AuthenticationContextTest, DeviceWithoutBiometricsCannotEvaluateAndShowsNoPrompt) {
  auto context = AuthenticationContext::create();
  EXPECT_TRUE(context->canEvaluatePolicy(kBiometrics));
  // The context made earlier must notice the change: the answer is looked up at each call, not
  // stored at creation.
  AuthenticationContext::setBiometricsAvailable(false);
  media::Error error;
  EXPECT_FALSE(context->canEvaluatePolicy(kBiometrics, &error));
  EXPECT_EQ(error.code, AuthenticationContext::kErrorBiometryNotAvailable);
  // A scripted success must not outweigh the absent sensor.
  AuthenticationContext::scriptOutcomes({0});
  auto outcome = evaluate("兑换");
  EXPECT_FALSE(outcome.success);
  EXPECT_EQ(outcome.code, AuthenticationContext::kErrorBiometryNotAvailable);
  EXPECT_TRUE(AuthenticationContext::promptedReasons().empty());
}

TEST_F(AuthenticationContextTest, ScriptBelongsToTheSandbox) {
  AuthenticationContext::scriptOutcomes({AuthenticationContext::kErrorUserCancel});
  AuthenticationContext::setBiometricsAvailable(false);
  // Opened while the fixture's sandbox still lives, with neither the script nor the switch set
  // above.
  testing_support::Sandbox fresh;
  EXPECT_TRUE(AuthenticationContext::create()->canEvaluatePolicy(kBiometrics));
  EXPECT_TRUE(evaluate("x").success);
}

TEST_F(AuthenticationContextTest, SettingsDescribeTheSensorAtStart) {
  sandbox.setSettings({{"BiometricsAvailable", false}});
  AuthenticationContext::readSettings();
  EXPECT_FALSE(AuthenticationContext::create()->canEvaluatePolicy(kBiometrics));

  // "a" takes the fallback code; "x" is dropped, so "b" takes the 0.
  sandbox.setSettings({{"BiometricsAvailable", true},
                       {"BiometricsOutcomes", {AuthenticationContext::kErrorUserFallback, "x", 0}}});
  AuthenticationContext::readSettings();
  EXPECT_EQ(evaluate("a").code, AuthenticationContext::kErrorUserFallback);
  EXPECT_TRUE(evaluate("b").success) << "a code that is no number is skipped";
}

TEST_F(AuthenticationContextTest, SettingsThatNameNothingLeaveTheSensorAlone) {
  AuthenticationContext::setBiometricsAvailable(false);
  AuthenticationContext::scriptOutcomes({AuthenticationContext::kErrorUserCancel});
  sandbox.setSettings({{"BiometricsOutcomes", "not a list"}});
  AuthenticationContext::readSettings();
  EXPECT_FALSE(AuthenticationContext::create()->canEvaluatePolicy(kBiometrics));
  // The sensor has to be back before the script can show: without it the result would be
  // kErrorBiometryNotAvailable, as tested above.
  AuthenticationContext::setBiometricsAvailable(true);
  EXPECT_EQ(evaluate("c").code, AuthenticationContext::kErrorUserCancel);
}

}  // namespace
