#include "base/LocalizedStrings.h"

#include <gtest/gtest.h>

#include "support/Sandbox.h"

namespace {

struct LocalizedStringsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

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

}  // namespace
