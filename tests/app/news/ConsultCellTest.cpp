// The news row: its texts, its picture or the placeholder, and its layout on the narrowest
// screens.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "News/ConsultCell.h"
#include "NewsFixture.h"
#include "base/Files.h"
#include "base/KeyValue.h"
#include "base/Paths.h"
#include "support/FileOpens.h"
#include "support/OutsideFolder.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Builds single rows without the news screen and checks what they display. cellFor makes a row
// from a server-style Value, icon and pictureName look at its picture, and landPictures waits
// until a requested picture has had its chance to arrive. The width comes from the main screen at
// the moment of building, so a test that needs another width sets the screen size first.
class ConsultCellTest : public NewsTest {
 protected:
  std::shared_ptr<ConsultCell> cellFor(const Value& row) {
    auto cell = std::make_shared<ConsultCell>();
    cell->setFrame({0, 0, ui::Screen::main().bounds().width(), ConsultCell::kHeight});
    cell->setArticleModel(base::kv::from<ArticleModel>(row));
    cell->layoutIfNeeded();
    return cell;
  }
  // Takes the first image view directly under the content view; a row without one gives null,
  // which callers here do not expect.
  static std::shared_ptr<ui::ImageView> icon(const std::shared_ptr<ConsultCell>& cell) {
    for (const auto& view : cell->contentView()->subviews())
      if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(view)) return picture;
    return nullptr;
  }
  static std::string pictureName(const std::shared_ptr<ConsultCell>& cell) {
    auto image = icon(cell)->image();
    return image ? image->name() : "<none>";
  }
  // The order matters: the reply lands first, then the picture work is waited for, then the main
  // loop runs what that work left for it. A failed assertion here leaves only this helper, not the
  // test that called it.
  void landPictures() {
    land();
    ASSERT_TRUE(harness.waitForPictures());
    base::RunLoop::main().runPending();
  }
};

TEST_F(ConsultCellTest, TheRowShowsTheTitleSpacedTheTimeAsSentAndThePraises) {
  Value row = article(7);
  row["createtime"] = "11-28 09:30";
  auto cell = cellFor(row);
  EXPECT_EQ(labelTexts(cell->contentView()), (std::vector<std::string>{"资讯7", "11-28 09:30", "7"}));
  // The title is the second subview; its line spacing is carried by the attributed text, so the
  // plain texts compared above cannot show it.
  auto title = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->subviews().at(1));
  ASSERT_TRUE(title && title->attributedText());
  EXPECT_EQ(title->attributedText()->lineSpacing(), 3.5);

  // A row without praiseNum must show "0", not an empty label.
  row.erase("praiseNum");
  EXPECT_EQ(labelTexts(cellFor(row)->contentView()).back(), "0");
}

TEST_F(ConsultCellTest, ThePlaceholderStaysUnlessARealPictureComes) {
  // Two by two pixels of four bytes each make the 16 bytes.
  const std::string png = ui::Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 90))->pngData();
  server.on("pictures/good.png", FakeReply::text(png, "image/png"));
  server.on("pictures/missing.png", FakeReply::text("", "image/png", 404));
  server.on("pictures/page.png", FakeReply::text("<html>not a picture</html>", "text/html"));
  const struct {
    const char* name;
    std::string address;
    bool placeholder;
  } cases[] = {
      {"empty", "", true},
      {"relative", "pictures/good.png", true},
      {"unreachable", server.url("pictures/missing.png"), true},
      {"not a picture", server.url("pictures/page.png"), true},
      {"a picture", server.url("pictures/good.png"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Value row = article(1);
    row["image"] = c.address;
    auto cell = cellFor(row);
    // Checked before anything lands: the placeholder is set with the row, not after a failed load.
    EXPECT_EQ(pictureName(cell), "placeholder") << "until the picture has come";
    landPictures();
    if (c.placeholder)
      EXPECT_EQ(pictureName(cell), "placeholder");
    else
      EXPECT_NE(pictureName(cell), "placeholder");
  }
}

// A row's picture address is the server's: one that names a picture on the device (the doctor's
// album, a certification photo), in any spelling, keeps the placeholder, even once the
// application has shown that picture itself; the file is never opened.
TEST_F(ConsultCellTest, ALocalPictureAddressKeepsThePlaceholderAndReadsNothing) {
  const testing_support::OutsideFolder outside(sandbox);
  const std::string png = ui::Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 90))->pngData();
  const std::filesystem::path album = base::paths::documents() / "album.png";
  const std::filesystem::path foreign = outside.path / "pic.png";
  ASSERT_TRUE(base::files::writeAtomically(album, png));
  ASSERT_TRUE(base::files::writeAtomically(foreign, png));
  bool shown = false;
  // Loads the album picture the way the application itself would, at the size of a row's picture,
  // so that an already loaded copy could turn up in the rows below if they looked for one.
  ui::RemoteImage::loadFile(album, icon(cellFor(article(1)))->bounds().size, [&](auto image) { shown = image != nullptr; });
  ASSERT_TRUE(harness.runUntil([&] { return shown; }));
  // Watching starts after that load, so its own opening of the file is not counted.
  testing_support::FileOpens opens({album, foreign});
  ASSERT_TRUE(opens.watching());
  for (const std::filesystem::path& file : {album, foreign}) {
    // Four spellings for each of two files make eight rows, each with its own count of openings.
    for (const std::string& address : std::vector<std::string>{"file://" + file.string(), "FILE://" + file.string(),
                                                               "file:" + file.string(), file.string()}) {
      SCOPED_TRACE(address);
      Value row = article(1);
      row["image"] = address;
      auto cell = cellFor(row);
      landPictures();
      EXPECT_EQ(pictureName(cell), "placeholder");
      EXPECT_EQ(opens.take(), 0) << "the file was opened";
    }
  }
}

// At 320 points the picture moves in to 8 from the left; at 375 and 414 it stands at 15.
TEST_F(ConsultCellTest, ThePictureStandsEightPointsFromTheLeftOnTheNarrowestScreens) {
  const struct {
    double width;
    double left;
  } cases[] = {{320, 8}, {375, 15}, {414, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // Set before cellFor, which reads the screen's width for the row's frame.
    ui::Screen::main().setSize({c.width, 568});
    EXPECT_EQ(icon(cellFor(article(1)))->frame().x(), c.left);
  }
}

}  // namespace
}  // namespace news_test
