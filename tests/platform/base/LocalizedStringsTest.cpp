/*
 * Checks the lookup of user-visible texts by key, with and without an argument to fill in.
 */
#include "base/LocalizedStrings.h"

#include <gtest/gtest.h>

#include "support/Sandbox.h"

namespace {

struct LocalizedStringsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// "ok " finds nothing although "OK" exists, and comes back with its trailing space, so keys are
// not trimmed to find a match.
TEST_F(LocalizedStringsTest, KnownKeysGiveTheirTextsAndUnknownKeysThemselves) {
  struct Case {
    const char* key;
    const char* text;
  };
  for (const Case& c : {Case{"OK", "确定"}, Case{"Cancel", "取消"}, Case{"Alert", "提示"},
                        Case{"NetworkError", "网络连接异常"}, Case{"NoSuchKey.anywhere", "NoSuchKey.anywhere"},
                        Case{"ok ", "ok "}, Case{"", ""}}) {
    EXPECT_EQ(base::localizedString(c.key), c.text) << '"' << c.key << '"';
  }
}

// An argument of "%@" stays as it is and is not filled again. A text without a placeholder ignores
// the argument, and an unknown key serves as its own format: "NoSuchKey.%@" with "x" gives
// "NoSuchKey.x".
TEST_F(LocalizedStringsTest, FormatKeysTakeTheirOneTextInPlaceOfThePlaceholder) {
  struct Case {
    const char* key;
    const char* argument;
    const char* text;
  };
  for (const Case& c : {Case{"friend.repeat", "did_10087", "'did_10087'已经是你的好友了"},
                        Case{"friend.somebodyInvite", "%@", "%@ 邀请你成为好友"},
                        Case{"friend.repeatInvite", "", " 已经向你发送了好友申请"},
                        Case{"cancel", "did_10087", "取消"}, Case{"NoSuchKey.%@", "x", "NoSuchKey.x"}}) {
    EXPECT_EQ(base::localizedStringWithArgument(c.key, c.argument), c.text) << '"' << c.key << '"';
  }
}

}  // namespace
