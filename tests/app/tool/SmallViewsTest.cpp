/*
 * Exercises small interface helpers against real layout, files and events: a settings row, a
 * praise button, pictures looked up by name, objects archived to the documents folder and a text
 * input bar. Views are created with a fixed frame, and their resulting geometry is compared in
 * points. The picture and archive tests write into the sandbox and read back through the tool
 * under test. System version, resource path and image cache belong to the whole process, so the
 * fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Tool/PraiseButton.h"
#include "Tool/SaveImageTool.h"
#include "Tool/SettingTableViewCell.h"
#include "Tool/YcKeyBoardView.h"
#include "Tool/YcKeyBoardViewDelegate.h"
#include "Tool/ZVImageTool.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/Sandbox.h"
#include "ui/Device.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextView.h"

namespace {

namespace fs = std::filesystem;

struct SmallViewsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // This body runs before the sandbox member is destroyed, so the bundle stops pointing at the
  // sandbox's folder while that folder still exists. Without the reset, a later test would inherit
  // system 7.1 and the pictures cached here.
  ~SmallViewsTest() override {
    ui::Device::current().reset();
    base::Bundle::main().setResourcePath({});
    ui::Image::clearCache();
  }
};

TEST_F(SmallViewsTest, ASettingsRowKeepsTitleValueAndArrowApart) {
  auto cell = SettingTableViewCell::create();
  cell->setFrame({0, 0, 375, 44});
  cell->nameLabel()->setText("绑定手机");
  cell->userIdLabel()->setText("138****0000");
  cell->layoutIfNeeded();

  auto content = cell->contentView();
  for (auto view : std::vector<std::shared_ptr<ui::View>>{cell->nameLabel(), cell->userIdLabel(), cell->ismoreImageView()})
    EXPECT_TRUE(view->isDescendantOf(*content));
  // Each part must end at or before the start of the next, up to the right edge of the content
  // view. That rules out overlap without fixing exact positions.
  ui::Rect name = cell->nameLabel()->frame(), value = cell->userIdLabel()->frame(),
           arrow = cell->ismoreImageView()->frame();
  EXPECT_LE(name.x() + name.width(), value.x());
  EXPECT_LE(value.x() + value.width(), arrow.x());
  EXPECT_LE(arrow.x() + arrow.width(), content->bounds().width());
  EXPECT_EQ(cell->userIdLabel()->textAlignment(), ui::TextAlignment::Right) << "the value hugs the arrow";

  // The owner hides the arrow where the row leads nowhere.
  cell->ismoreImageView()->setHidden(true);
  EXPECT_TRUE(cell->ismoreImageView()->isHidden());
}

TEST_F(SmallViewsTest, APraiseButtonsTitleStandsInItsFixedArea) {
  // The two frames differ in origin and size, yet the title must land on the same rectangle: its
  // area is fixed within the button, not scaled to it.
  for (ui::Rect frame : {ui::Rect{0, 0, 85, 40}, ui::Rect{10, 20, 200, 60}}) {
    auto button = PraiseButton::create(frame);
    button->setTitle("赞 12");
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->frame(), (ui::Rect{0, 10, 85, 16}));
    EXPECT_EQ(button->titleLabel()->font().pointSize, 14);
  }
}

TEST_F(SmallViewsTest, PicturesByNameTakeTheOlderVariantOnlyOnOlderSystems) {
  auto bundle = sandbox.home() / "bundle";
  fs::create_directories(bundle);
  auto write = [&](const std::string& name, int width) {
    // Four bytes for each pixel in a picture four rows high. The width is the part that varies, so
    // it can tell later which file was loaded.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4 * 4, 200);
    ASSERT_TRUE(base::files::writeAtomically(bundle / name, ui::Image::withPixels(width, 4, rgba)->pngData()));
  };
  write("praise.png", 10);
  write("praise_os7.png", 30);
  // Has no _os7 partner on purpose: on the older system this name must fall back to the plain
  // picture.
  write("share.png", 40);
  base::Bundle::main().setResourcePath(bundle);
  ui::Image::clearCache();

  EXPECT_EQ(ZVImageTool::imageWithName("praise")->pixelWidth(), 10);
  ui::Device::current().setSystemVersion("7.1");
  // The same name was loaded just before on the newer system. The answer must now be 30 pixels
  // wide, so the earlier picture must not be handed out again from a cache.
  EXPECT_EQ(ZVImageTool::imageWithName("praise")->pixelWidth(), 30);
  EXPECT_EQ(ZVImageTool::imageWithName("share")->pixelWidth(), 40);
}

// Something a screen keeps with the tool: a picture's address and size.
struct KeptPicture : base::Archivable {
  std::string url;
  int width = 0;
  static constexpr std::string_view kClassName = "KeptPicture";
  std::string className() const override { return std::string(kClassName); }
  // The keys written here must match those read in initWithCoder, or the fields would not come
  // back from the archive.
  void encodeWithCoder(base::Coder& coder) const override {
    coder.encode("url", url);
    coder.encode("width", width);
  }
  static std::shared_ptr<KeptPicture> initWithCoder(const base::Coder& coder) {
    auto picture = std::make_shared<KeptPicture>();
    picture->url = coder.decodeString("url");
    picture->width = static_cast<int>(coder.decodeInteger("width"));
    return picture;
  }
};

TEST_F(SmallViewsTest, SavedObjectsComeBackFromTheDocumentsFolder) {
  KeptPicture picture;
  picture.url = "http://127.0.0.1/p/1.jpg";
  picture.width = 640;
  ASSERT_TRUE(SaveImageTool::saveImage(picture, "avatar.arch"));
  EXPECT_TRUE(fs::exists(base::paths::documents() / "avatar.arch"));

  // The type to rebuild is named by the caller, and the file name alone finds the archive that
  // saveImage wrote to the documents folder.
  auto back = SaveImageTool::filePathWithFileName<KeptPicture>("avatar.arch");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->url, picture.url);
  EXPECT_EQ(back->width, 640);

  // A missing file and a file that is no archive both give a null pointer, so a caller has one
  // failure to test for.
  EXPECT_EQ(SaveImageTool::filePathWithFileName("missing.arch"), nullptr);
  ASSERT_TRUE(base::files::writeAtomically(base::paths::documents() / "broken.arch", "not an archive"));
  EXPECT_EQ(SaveImageTool::filePathWithFileName("broken.arch"), nullptr);
}

TEST_F(SmallViewsTest, NamesThatLeaveTheDocumentsFolderAreRefused) {
  KeptPicture picture;
  // Only a plain file name is accepted. "sub/inside.arch" would stay within the documents folder
  // but is refused as well, and both saving and loading apply the rule.
  for (const char* name : {"", ".", "..", "../outside.arch", "sub/inside.arch"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SaveImageTool::saveImage(picture, name));
    EXPECT_EQ(SaveImageTool::filePathWithFileName(name), nullptr);
  }
  // A refusal must also leave nothing on disk, so the place that "../outside.arch" points to is
  // checked directly.
  EXPECT_FALSE(fs::exists(base::paths::documents().parent_path() / "outside.arch"));
}

// Counts the calls, so that the test can tell one notice for a return key from none or several.
struct ReturnKeyListener : YcKeyBoardViewDelegate {
  int hides = 0;
  void keyBoardViewHide(YcKeyBoardView&, ui::TextView&) override { ++hides; }
};

TEST_F(SmallViewsTest, TheInputBarHandsTheReturnKeyToItsDelegate) {
  auto bar = YcKeyBoardView::create({0, 600, 320, 44});
  auto listener = std::make_shared<ReturnKeyListener>();
  bar->setDelegate(listener);
  auto text = bar->textView();
  // The text view is inset by 16 points at each side and 4 above and below: 320 less 32 is 288,
  // and 44 less 8 is 36.
  EXPECT_EQ(text->frame(), (ui::Rect{16, 4, 288, 36}));
  EXPECT_EQ(text->font().pointSize, 14);
  EXPECT_EQ(bar->backgroundColor(), ui::Color::rgba(0.95, 0.95, 0.95));

  ASSERT_TRUE(text->insertText("你好"));
  // The false result means the return key was taken as a command, not as text. It reaches the
  // listener once, and the text stays as typed.
  EXPECT_FALSE(text->insertText("\n"));
  EXPECT_EQ(text->text(), "你好") << "no line break goes in";
  EXPECT_EQ(listener->hides, 1);
}

TEST_F(SmallViewsTest, TheInputBarGrowsUpwardsForALongTextAndShrinksWhenItFits) {
  auto bar = YcKeyBoardView::create({0, 600, 320, 44});
  auto text = bar->textView();
  // The limit for growing is this 300, not the 288 points of the text view's frame. A text of 294
  // points therefore still fits, though it is wider than the frame.
  EXPECT_EQ(bar->textViewWidth(), 300);

  // 14-point wide characters are 14 points each: 21 of them are 294, 22 are 308.
  std::string fits, tooWide;
  for (int i = 0; i < 21; ++i) fits += "字";
  tooWide = fits + "字";

  ASSERT_TRUE(text->replaceText(fits));
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 600, 320, 44}));

  ASSERT_TRUE(text->replaceText(tooWide));
  // Growing moves the top from 600 to 578 and doubles the height from 44 to 88, while the text
  // view gains 22 points, from 36 to 58.
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 578, 320, 88}));
  EXPECT_EQ(text->frame(), (ui::Rect{16, 4, 288, 58}));

  ASSERT_TRUE(text->insertText("多"));
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 578, 320, 88})) << "a grown bar grows no further";

  // Shrinking must restore the first frames exactly. A leftover offset would make the bar drift a
  // little with each round of growing and shrinking.
  ASSERT_TRUE(text->replaceText(fits));
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 600, 320, 44}));
  EXPECT_EQ(text->frame(), (ui::Rect{16, 4, 288, 36}));
}

}  // namespace
