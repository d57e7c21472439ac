// The comment records: what a row reads of a comment and its replies, whom a new text
// answers, and replies that are not what they should be.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CommentFixture.h"
#include "News/CommentModel.h"

namespace news_test {
namespace {

using base::Value;

// A list of the wrong shape counts as empty instead of failing. In the mixed array the number, the
// text and the null are dropped and the one object stays, so four entries give one reply.
TEST(CommentModelTest, RepliesAreTheObjectsOfTheList) {
  const Value li = person("20001", "李明");
  const struct {
    const char* what;
    Value list;
    std::size_t replies;
  } cases[] = {
      {"missing", Value(), 0},
      {"empty", Value::array(), 0},
      {"a text", "none", 0},
      {"an object", Value::object(), 0},
      {"entries that are not objects", Value::array({1, "x", Value(), replyEntry("1", li, "好", "3002")}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Value raw = comment(3002, li, "评论");
    // A null case means the member is absent, so the key is erased; assigning the null would test
    // a different input.
    if (c.list.is_null())
      raw.erase("list");
    else
      raw["list"] = c.list;
    EXPECT_EQ(CommentModel::from(raw).replies().size(), c.replies);
  }
}

TEST(CommentModelTest, TheNameLineNamesTheAddresseeOnlyWhenItHasAName) {
  const Value zhang = person("20003", "张华");
  const Value numbered = {{"name", 12}, {"id", "20004"}};
  // Longer than a short text keeps in place.
  const Value longNumbered = {{"name", 1234567890123456789LL}, {"id", "20005"}};
  const struct {
    const char* what;
    Value todoc;
    std::string line;
    Value doc;
  } cases[] = {
      {"to a named doctor", person("20002", "王芳"), "张华 对 王芳 回复", zhang},
      {"no addressee", Value(), "张华", zhang},
      {"an empty name", person("20002", ""), "张华", zhang},
      {"a text for a person", "王芳", "张华", zhang},
      {"numbers for names", numbered, "1234567890123456789 对 12 回复", longNumbered},
      {"a number to a named doctor", person("20002", "王芳"), "12 对 王芳 回复", numbered},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Value entry = replyEntry("4001", c.doc, "同意", "3002");
    if (!c.todoc.is_null()) entry["todoc"] = c.todoc;
    EXPECT_EQ(SubListModel::from(entry).nameLine(), c.line);
  }
  // A replier who is null or a text has no name.
  EXPECT_EQ(SubListModel::from(replyEntry("4001", Value(), "同意", "3002")).nameLine(), "");
  EXPECT_EQ(SubListModel::from(replyEntry("4001", "张华", "同意", "3002")).nameLine(), "");
}

// A new text carries two ids: toUserid, the person answered, and pid, the comment it goes under.
// Answering reply 4001 sends pid 3002, the comment holding it, and not 4001. The pair "0" and "0"
// means the article itself.
TEST(CommentModelTest, ANewTextAnswersTheArticleACommentOrAReply) {
  const CommentModel onComment = CommentModel::from(comment(3002, person("20001", "李明"), "评论"));
  const SubListModel onReply =
      SubListModel::from(replyEntry("4001", person("20003", "张华"), "回复", "3002", person("20001", "李明")));
  const struct {
    const char* what;
    std::optional<CommentTarget> target;
    std::string toUserid;
    std::string pid;
  } cases[] = {
      {"the article", CommentTarget::article(), "0", "0"},
      {"a comment: its writer, its id", CommentTarget::toComment(onComment), "20001", "3002"},
      {"a reply: its writer, the comment it is in", CommentTarget::toReply(onReply), "20003", "3002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The target is optional and is empty when no usable id was found, so it is checked before the
    // dereferences below.
    ASSERT_TRUE(c.target);
    EXPECT_EQ(c.target->toUserid, c.toUserid);
    EXPECT_EQ(c.target->pid, c.pid);
  }
  // A writer without an id is sent as "0".
  EXPECT_EQ(CommentTarget::toComment(CommentModel::from(comment(3002, Value(), "评论")))->toUserid, "0");
}

// An id is a whole number, or text that is one from end to end, within signed 32 bits. 2147483648
// is one past the largest value, and 4294967296 is 2 to the 32nd, which would become 0 if simply
// cut to 32 bits. A fraction such as 1.5 is refused, not rounded, while signs are accepted: "+7"
// reads as 7.
TEST(CommentModelTest, ACommentWithoutA32BitIdCanBeNeitherAnsweredNorPraised) {
  const struct {
    Value id;
    std::optional<int> read;
  } cases[] = {
      {3002, 3002},   {"3002", 3002},     {"+7", 7},           {-5, -5},         {Value(), std::nullopt},
      {"", std::nullopt}, {"12ab", std::nullopt}, {"2147483648", std::nullopt}, {4294967296LL, std::nullopt},
      {1.5, std::nullopt}, {Value::object(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.dump());
    // The reader, the record's hasId and the target must agree on each input, or a comment could
    // be offered for an answer that has no id to go to.
    EXPECT_EQ(commentIdOf(c.id), c.read);
    const CommentModel model = CommentModel::from(comment(c.id, person("20001", "李明"), "评论"));
    EXPECT_EQ(model.hasId, c.read.has_value());
    EXPECT_EQ(CommentTarget::toComment(model).has_value(), c.read.has_value());
  }
  // A reply that names no comment would otherwise go out as a comment on the article.
  EXPECT_FALSE(CommentTarget::toReply(SubListModel::from(replyEntry("4001", person("20003", "张华"), "回复", ""))));
  // The article's own target has pid "0", so an unreadable pid must give no target instead of
  // falling back to zero.
  EXPECT_FALSE(CommentTarget::toReply(SubListModel::from(replyEntry("4001", person("20003", "张华"), "回复", "abc"))));
}

// Unlike an id, a count that cannot be read becomes 0 and the comment stays usable. A negative
// count is also raised to 0, so -3 reads as 0.
TEST(CommentModelTest, PraiseCountsReadLeniently) {
  const struct {
    Value praiseNum;
    int read;
  } cases[] = {{5, 5}, {"7", 7}, {"many", 0}, {-3, 0}, {Value(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.praiseNum.dump());
    Value raw = comment(1, person("1", "李明"), "评论");
    // Written over afterwards because comment() takes the count as an int and could not carry a
    // text or a null.
    raw["praiseNum"] = c.praiseNum;
    EXPECT_EQ(CommentModel::from(raw).praiseNum, c.read);
  }
}

}  // namespace
}  // namespace news_test
