// The linked-text view: the first occurrence of each link in the link colour, a zone over
// it that a finger (and the console's `tap TEXT`) reaches by the link's text, the handler
// with that text, no taps while the view takes none, and the line spacing of its text.

#include "ui/LinkedTextView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AppHarness.h"
#include "ui/Automation.h"
#include "ui/ViewController.h"

namespace {

const ui::Color kLink = ui::Color::rgba(0, 0.5, 0.5);
const ui::Color kText = ui::Color::white(0.4);

struct LinkedTextViewTest : ::testing::Test {
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<ui::LinkedTextView> view = ui::LinkedTextView::create({20, 100, 200, 60});
  std::vector<std::string> tapped;

  LinkedTextViewTest() {
    view->setFont(ui::Font::systemFont(14));
    view->setTextColor(kText);
    view->setLinkColor(kLink);
    view->setLineSpacing(3);
    view->setText("王芳,张伟,王芳等7人");
    view->setLinks({"王芳", "张伟", "李明"});
    view->setHandler([this](const std::string& link) { tapped.push_back(link); });
    screen->view()->addSubview(view);
    app.host(screen);
  }
};

TEST_F(LinkedTextViewTest, TheFirstOccurrenceOfEachLinkIsColoured) {
  const auto& text = view->attributedText();
  EXPECT_EQ(text.attributesAt(0).foregroundColor, kLink);
  EXPECT_EQ(text.attributesAt(2).foregroundColor, kText) << "the comma";
  EXPECT_EQ(text.attributesAt(3).foregroundColor, kLink);
  EXPECT_EQ(text.attributesAt(6).foregroundColor, kText) << "a second 王芳 is no link";
  EXPECT_EQ(text.lineSpacing(), 3);
  EXPECT_EQ(view->rectOfLink("王芳"), ui::Rect(0, 0, 28, 16.8));
  EXPECT_EQ(view->rectOfLink("张伟").x(), 35);
  EXPECT_EQ(view->rectOfLink("李明"), ui::Rect()) << "not in the text";
}

TEST_F(LinkedTextViewTest, AFingerOnALinkCallsTheHandlerWithItsText) {
  ASSERT_TRUE(app.tap("张伟")) << app.lastError();
  ASSERT_TRUE(app.tap("王芳")) << app.lastError();
  EXPECT_EQ(tapped, (std::vector<std::string>{"张伟", "王芳"}));
  EXPECT_FALSE(app.tap("李明")) << "a link the text does not hold has no zone";
  view->setUserInteractionEnabled(false);
  ui::automation::tap(app.find("张伟"));
  EXPECT_EQ(tapped.size(), 2u) << "no taps while the view takes none";
}

TEST_F(LinkedTextViewTest, NewLinksReplaceTheZones) {
  view->setLinks({"张伟"});
  EXPECT_FALSE(app.find("王芳"));
  EXPECT_EQ(view->attributedText().attributesAt(0).foregroundColor, kText);
  ASSERT_TRUE(app.tap("张伟"));
  EXPECT_EQ(tapped, (std::vector<std::string>{"张伟"}));
}

}  // namespace
