#include <gtest/gtest.h>

#include <string>

#include "BubbleHost.h"
#include "Clinic/TopImageInfoViewController.h"
#include "Messaging/EMChatViewCell.h"
#include "News/ConsultShareController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace messaging_test {
namespace {

class ShareBubbleTest : public BubbleFixture {
 protected:
  // A shared link from 李医生 with this payload ("msgBody").
  static std::shared_ptr<services::im::Message> shared(base::Value body, const std::string& id = "share") {
    base::Value ext = names("李医生");
    ext["newMsgType"] = "share";
    ext["msgBody"] = std::move(body);
    return message(id, kPatientIm, services::im::MessageBody::makeText("分享了一个链接"), kNow, std::move(ext));
  }
  static base::Value payload(const std::string& note, const std::string& url, const std::string& postsId = "",
                             const std::string& title = "高血压患者的家庭血压监测", const std::string& imageUrl = "") {
    return {{"commentTxt", note}, {"imageUrl", imageUrl}, {"title", title}, {"shareUrl", url}, {"posts_id", postsId}};
  }
  static std::string noteShown(const EMChatShareBubbleView& bubble) {
    const auto& text = bubble.commentLabel()->attributedText();
    return text ? text->string() : bubble.commentLabel()->text();
  }
  std::shared_ptr<EMChatShareBubbleView> card(const std::shared_ptr<services::im::Message>& m) {
    return show(EMChatShareBubbleView::create(), m);
  }
  std::shared_ptr<ui::ViewController> pressed(const std::shared_ptr<EMChatShareBubbleView>& bubble) {
    EXPECT_TRUE(harness->tap(bubble->button())) << harness->lastError();
    settle();
    return navigation->topViewController();
  }
};

TEST_F(ShareBubbleTest, ALinkWithoutNoteIsACardOf221By66InARowOf82) {
  auto bubble = card(shared(payload("", "https://example.org/a")));
  EXPECT_EQ(bubble->frame().size, (ui::Size{221.68, 66}));
  EXPECT_EQ(EMChatShareBubbleView::heightForBubbleWithObject(*bubble->model()), 74);
  EXPECT_EQ(EMChatViewCell::heightForMessageModel(*bubble->model()), 82);
  EXPECT_EQ(bubble->titleLabel()->text(), "高血压患者的家庭血压监测");
  EXPECT_EQ(bubble->imageView()->image()->name(), "default_share_icon") << "no picture address";
  EXPECT_EQ(bubble->button()->frame(), bubble->bounds()) << "the whole card takes the touch";
}

TEST_F(ShareBubbleTest, ANoteRaisesTheCardByItsHeightAndPutsThePictureAndTitleBelowIt) {
  const std::string note = "这篇文章讲得很清楚，家里测血压的方法和注意事项都有，推荐您看看，有问题随时问我";
  const double noteHeight = EMChatTextBubbleView::measure(note).height;
  ASSERT_GT(noteHeight, 1.5 * EMChatTextBubbleView::measure("一").height) << "two lines at least";
  auto bubble = card(shared(payload(note, "https://example.org/a")));
  EXPECT_EQ(bubble->frame().size, (ui::Size{221.68, noteHeight + 66}));
  EXPECT_EQ(EMChatShareBubbleView::heightForBubbleWithObject(*bubble->model()), noteHeight + 74);
  EXPECT_EQ(noteShown(*bubble), note);
  EXPECT_GE(bubble->imageView()->frame().y(), bubble->commentLabel()->frame().maxY() - 1);
  EXPECT_GE(bubble->titleLabel()->frame().y(), bubble->commentLabel()->frame().maxY());
}

TEST_F(ShareBubbleTest, AnArticleOpensItsSharePageAndAnyOtherLinkThePlainPage) {
  auto page = pressed(card(shared(payload("", "https://example.org/page"))));
  auto web = std::dynamic_pointer_cast<TopImageInfoViewController>(page);
  ASSERT_TRUE(web);
  EXPECT_EQ(web->model().title, "高血压患者的家庭血压监测");
  EXPECT_EQ(web->model().htmlUrl, "https://example.org/page");
  EXPECT_EQ(web->title(), "高血压患者的家庭血压监测");
  harness->back();
  settle();

  auto article = std::dynamic_pointer_cast<ConsultShareController>(
      pressed(card(shared(payload("", "http://example.org/news/77", "77"), "article"))));
  ASSERT_TRUE(article);
  EXPECT_EQ(article->shareId(), "77");
  EXPECT_EQ(article->url(), "http://example.org/news/77");
  EXPECT_EQ(article->title(), "分享详情");
}

TEST_F(ShareBubbleTest, APayloadFromAnotherUserThatIsNoDictionaryOrNoWebAddressOpensNothing) {
  base::Value numbers = payload("", "https://example.org/a");
  numbers["title"] = 12;
  numbers["commentTxt"] = base::Value::array({"a"});
  numbers["shareUrl"] = base::Value::object();
  struct Case {
    const char* what;
    base::Value body;
    std::string title;
  };
  for (const Case& c : {Case{"a text", "not a dictionary", ""}, Case{"a list", base::Value::array({1, 2}), ""},
                        Case{"fields of other types", numbers, ""},
                        Case{"a script address", payload("", "javascript:alert(1)"), "高血压患者的家庭血压监测"},
                        Case{"a file address", payload("", "file:///etc/passwd"), "高血压患者的家庭血压监测"}}) {
    SCOPED_TRACE(c.what);
    auto bubble = card(shared(c.body));
    EXPECT_EQ(bubble->titleLabel()->text(), c.title);
    EXPECT_EQ(noteShown(*bubble), "");
    EXPECT_EQ(pressed(bubble), screen) << "nothing pushed";
    bubble->removeFromSuperview();
  }
}

TEST_F(ShareBubbleTest, AReusedCardShowsItsCurrentMessageOnly) {
  auto bubble = card(shared(payload("先看这篇", "https://example.org/a", "", "第一篇", "")));
  bubble->setModel(MessageModelManager::modelWithMessage(
      shared(payload("", "https://example.org/b", "", "第二篇", "http://127.0.0.1:9/none.png"), "second"), client));
  bubble->sizeToFit();
  bubble->layoutIfNeeded();
  EXPECT_EQ(bubble->titleLabel()->text(), "第二篇");
  EXPECT_EQ(noteShown(*bubble), "");
  EXPECT_EQ(bubble->frame().height(), 66);
  EXPECT_EQ(bubble->imageView()->image()->name(), "default_share_icon") << "the placeholder while it loads";
  auto web = std::dynamic_pointer_cast<TopImageInfoViewController>(pressed(bubble));
  ASSERT_TRUE(web);
  EXPECT_EQ(web->model().htmlUrl, "https://example.org/b");
}

}  // namespace
}  // namespace messaging_test
