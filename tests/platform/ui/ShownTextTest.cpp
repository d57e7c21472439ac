/*
 * Checks that text on its way to the screen is cut to a fixed length counted in UTF-16 units, with
 * an ellipsis filling the last unit. One test feeds the cutting function a table of inputs. The
 * other sends one huge message through an alert and a progress overlay and compares what their
 * getters return, so both have to apply the same cut.
 */
#include "ui/ShownText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Text.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"

namespace {

using base::text::utf16Length;

std::string repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(ShownTextTest, LongTextsAreCutToWholeCharactersEndingInAnEllipsis) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  // The limit here is 500 units and the ellipsis takes one, so 501 ideographs become 499 plus the
  // ellipsis. For emoji, 249 pairs plus the ellipsis make 499 units; a 250th would make 501.
  const std::vector<Case> cases = {
      {"short", "登录成功", "登录成功"},
      {"exactly the limit in Chinese", repeat("密", 500), repeat("密", 500)},
      {"one over the limit", repeat("密", 501), repeat("密", 499).append("…")},
      // Emoji take two units each: the cut never leaves half of one.
      {"emoji", repeat("😀", 300), repeat("😀", 249).append("…")},
      {"twelve megabytes", std::string(12 * 1024 * 1024, 'x'), std::string(499, 'x').append("…")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = ui::shownText(c.text);
    EXPECT_EQ(shown, c.shown);
    // At most, not equal: the emoji row ends one unit short of the limit.
    EXPECT_LE(utf16Length(shown), ui::kMaxShownTextLength);
  }
}

TEST(ShownTextTest, AlertsAndOverlaysShowAServersHugeMessageCut) {
  const std::string huge = "账号异常" + std::string(12 * 1024 * 1024, '!');
  auto alert = ui::AlertView::create(huge, huge, {}, "确定");
  EXPECT_EQ(utf16Length(alert->title()), ui::kMaxShownTextLength);
  EXPECT_TRUE(alert->message().starts_with("账号异常!!!"));
  EXPECT_TRUE(alert->message().ends_with("…"));
  EXPECT_EQ(alert->message(), alert->title());
  alert->setMessage("短");
  EXPECT_EQ(alert->message(), "短");

  auto hud = std::make_shared<ui::ProgressHUD>();
  hud->setLabelText(huge);
  hud->setDetailsLabelText(huge);
  EXPECT_EQ(hud->labelText(), alert->title());
  EXPECT_EQ(hud->detailsLabelText(), alert->title());
}

}  // namespace
