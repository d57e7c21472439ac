/*
 * Checks how base::kv carries data between Value objects and plain structs whose static fields()
 * pairs each key with a member pointer. Two models, one nested in the other, give the mapper text,
 * integer, floating, boolean, raw and list members to convert. Most tests fill a model from a
 * reply, through kv::fill on an existing one or kv::from for a new one, and compare its members.
 * The last test goes the other way with kv::toValue and then back through JSON text. Members that
 * a reply may leave alone are set beforehand, so that "untouched" can be told from "set to zero".
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "base/KeyValue.h"
#include "support/Sandbox.h"

namespace kv = base::kv;
using base::Value;

namespace {

// Has to stay an aggregate with its members in this order: the tests below build it by position,
// as in {"1001", "张三", 2}.
struct UserModel {
  std::string userid;
  std::string realname;
  int relation = 0;
  static auto fields() {
    return std::tuple(kv::field("userid", &UserModel::userid), kv::field("realname", &UserModel::realname),
                      kv::field("relation", &UserModel::relation));
  }
};

// Its integers differ in width and sign on purpose, since each takes its own narrowing from the
// same kind of reply. The initial values matter too: they are what a model made by kv::from holds
// for a key the reply lacks.
struct PostModel {
  std::string id;
  std::string content;
  int praiseNum = 0;
  std::int64_t time = 0;
  double score = 0;
  bool iscollection = false;
  long long views = 0;
  float ratio = 0;
  std::uint16_t port = 0;
  UserModel user;
  std::vector<UserModel> praiselist;
  std::vector<std::string> images;
  std::vector<int> ids;
  Value extra;
  std::vector<Value> commlist;
  // The order of this tuple is the order in which kv::toValue writes the keys, and the round trip
  // test compares it name by name.
  static auto fields() {
    return std::tuple(kv::field("id", &PostModel::id), kv::field("content", &PostModel::content),
                      kv::field("praiseNum", &PostModel::praiseNum), kv::field("time", &PostModel::time),
                      kv::field("score", &PostModel::score), kv::field("iscollection", &PostModel::iscollection),
                      kv::field("views", &PostModel::views), kv::field("ratio", &PostModel::ratio),
                      kv::field("port", &PostModel::port), kv::field("user", &PostModel::user),
                      kv::field("praiselist", &PostModel::praiselist), kv::field("images", &PostModel::images),
                      kv::field("ids", &PostModel::ids), kv::field("extra", &PostModel::extra),
                      kv::field("commlist", &PostModel::commlist));
  }
};

struct KeyValueTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// One reply value under one key, and what each kind of field makes of it.
struct ScalarCase {
  const char* name;
  Value reply;
  std::string asText;
  // Kept apart from asInteger because a reply may fit 64 bits and not an int: 1500000000123 gives
  // 0 here and the full number there.
  int asInt;
  std::int64_t asInteger;
  double asDouble;
  // Not derivable from the integer columns: 0.1 and "YES" both read as 0 in them, yet both are
  // true.
  bool asBool;
};

TEST_F(KeyValueTest, ScalarsConvertLenientlyBetweenTextsNumbersAndBooleans) {
  // Texts are read as far as they make a number of the wanted kind, so "1.5e2" is 1 for an
  // integer, which stops at the point, and 150 for a double. Fractions are cut, not rounded: 2.75
  // gives 2. A number above the largest signed 64-bit value, 9223372036854775807, gives 0 and is
  // not clamped to that limit.
  const ScalarCase cases[] = {
      {"integer", 42, "42", 42, 42, 42.0, true},
      {"negative integer", -7, "-7", -7, -7, -7.0, true},
      {"zero", 0, "0", 0, 0, 0.0, false},
      // Beyond an int field's type: none, which a number field reads as 0.
      {"large integer", std::int64_t{1500000000123}, "1500000000123", 0, 1500000000123, 1500000000123.0, true},
      {"double beyond 64 bits", 1e300, "1e+300", 0, 0, 1e300, true},
      {"text beyond 64 bits", "17419104001741910400", "17419104001741910400", 0, 0, 17419104001741910400.0, true},
      {"whole double", 3.0, "3", 3, 3, 3.0, true},
      {"fraction", 0.1, "0.1", 0, 0, 0.1, true},
      {"fraction above one", 2.75, "2.75", 2, 2, 2.75, true},
      {"numeric text", "12", "12", 12, 12, 12.0, true},
      {"text with a tail", "12abc", "12abc", 12, 12, 12.0, true},
      {"padded text", " 7", " 7", 7, 7, 7.0, true},
      {"exponent text", "1.5e2", "1.5e2", 1, 1, 150.0, true},
      {"plain text", "abc", "abc", 0, 0, 0.0, false},
      {"empty text", "", "", 0, 0, 0.0, false},
      {"yes text", "YES", "YES", 0, 0, 0.0, true},
      {"true", true, "1", 1, 1, 1.0, true},
      {"false", false, "0", 0, 0, 0.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from values that differ from every expectation, so a field the mapper skipped shows.
    PostModel post;
    post.content = "before";
    post.praiseNum = 99;
    post.time = 99;
    post.score = 99;
    // A boolean has no third value to serve as a marker, so it starts as the opposite of what is
    // expected.
    post.iscollection = !c.asBool;
    ASSERT_TRUE(kv::fill(post, Value{{"content", c.reply},
                                     {"praiseNum", c.reply},
                                     {"time", c.reply},
                                     {"score", c.reply},
                                     {"iscollection", c.reply}}));
    EXPECT_EQ(post.content, c.asText);
    EXPECT_EQ(post.praiseNum, c.asInt);
    EXPECT_EQ(post.time, c.asInteger);
    EXPECT_DOUBLE_EQ(post.score, c.asDouble);
    EXPECT_EQ(post.iscollection, c.asBool);
  }
}

// A reply read from its text: a text field takes a number's digits as the server sent them,
// past 64 bits too (an id of 20 digits is no "1e+20"), and a number no double holds is no
// number, so every field is left as a missing key leaves it.
TEST_F(KeyValueTest, ATextFieldKeepsTheDigitsTheServerSent) {
  // 18446744073709551615 is the edge case of the digits: it fits an unsigned 64-bit integer but
  // not a signed one, so both integer fields read 0 while the text stays whole. 1e309 lies past
  // the largest double, about 1.8e308, so the markers "before" and 99 must survive.
  const struct {
    const char* number;
    std::string asText;
    int asInt;
    std::int64_t asInteger;
    double asDouble;
  } cases[] = {
      {"99999999999999999999", "99999999999999999999", 0, 0, 1e20},
      {"-99999999999999999999", "-99999999999999999999", 0, 0, -1e20},
      {"123456789012345678901234567890", "123456789012345678901234567890", 0, 0, 1.2345678901234568e29},
      {"18446744073709551615", "18446744073709551615", 0, 0, 18446744073709551615.0},
      {"6003", "6003", 6003, 6003, 6003},
      {"12.5", "12.5", 12, 12, 12.5},
      {"1e309", "before", 99, 99, 99},
      {"NaN", "before", 99, 99, 99},
      {"-Infinity", "before", 99, 99, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    PostModel post;
    post.id = "before";
    post.praiseNum = 99;
    post.time = 99;
    post.score = 99;
    const std::string n = c.number;
    // The number is pasted in without quotes and parsed, because a Value built from a C++ double
    // would have lost the digits before the mapper saw them. The fill must still succeed when the
    // number is unusable: only the fields are skipped, not the reply.
    ASSERT_TRUE(kv::fill(post, base::parseJson(R"({"id":)" + n + R"(,"praiseNum":)" + n + R"(,"time":)" + n +
                                               R"(,"score":)" + n + "}")));
    EXPECT_EQ(post.id, c.asText);
    EXPECT_EQ(post.praiseNum, c.asInt);
    EXPECT_EQ(post.time, c.asInteger);
    EXPECT_DOUBLE_EQ(post.score, c.asDouble);
  }
}

TEST_F(KeyValueTest, NullMissingAndWrongKindsLeaveFieldsAsTheyWere) {
  const std::pair<const char*, Value> cases[] = {
      {"null", nullptr},
      {"object", Value{{"text", "x"}}},
      {"array", Value::array({"x"})},
  };
  for (const auto& [name, reply] : cases) {
    SCOPED_TRACE(name);
    PostModel post;
    post.content = "kept";
    post.praiseNum = 5;
    post.time = 6;
    post.score = 7.5;
    post.iscollection = true;
    post.extra = "kept";
    kv::fill(
        post,
        Value{{"content", reply}, {"praiseNum", reply}, {"time", reply}, {"score", reply}, {"iscollection", reply}});
    EXPECT_EQ(post.content, "kept");
    EXPECT_EQ(post.praiseNum, 5);
    EXPECT_EQ(post.time, 6);
    EXPECT_DOUBLE_EQ(post.score, 7.5);
    EXPECT_TRUE(post.iscollection);
  }

  // A key that no field names is ignored, and the members keep the initial values of the struct.
  PostModel fresh = kv::from<PostModel>(Value{{"unrelated", 1}});
  EXPECT_EQ(fresh.id, "");
  EXPECT_EQ(fresh.praiseNum, 0);
  EXPECT_TRUE(fresh.extra.is_null());
  EXPECT_TRUE(fresh.praiselist.empty());

  PostModel post;
  post.extra = "kept";
  kv::fill(post, Value{{"extra", nullptr}});
  EXPECT_EQ(post.extra, "kept") << "a null does not replace a raw value either";
}

TEST_F(KeyValueTest, OtherIntegerAndFloatingFieldsNarrowFromTheirWideReading) {
  // 9000000000 does not fit 32 bits, so it shows that the reading goes through a wide type first;
  // 8080.9 loses its fraction before it lands in 16 bits.
  PostModel post = kv::from<PostModel>(Value{{"views", "9000000000"}, {"ratio", "0.5x"}, {"port", 8080.9}});
  EXPECT_EQ(post.views, 9000000000LL);
  EXPECT_FLOAT_EQ(post.ratio, 0.5f);
  EXPECT_EQ(post.port, 8080);
}

TEST_F(KeyValueTest, NestedModelsAndListsFollowTheDeclaredTypes) {
  Value reply = base::parseJson(R"({
    "id": 31,
    "user": {"userid": 1001, "realname": "张三", "relation": "2", "hospital": "协和"},
    "praiselist": [{"userid": "a"}, null, "b", 3, {"userid": "c", "relation": 4}],
    "images": ["1.jpg", 2, null, {"x": 1}, true],
    "ids": [1, "2", "x", null, 4.7],
    "commlist": [{"id": 1}, null, "text"],
    "extra": {"nested": [1, 2]}
  })");
  // Without this check, text that failed to parse would show up only as a row of puzzling
  // mismatches further down.
  ASSERT_FALSE(reply.is_discarded());
  PostModel post = kv::from<PostModel>(reply);

  EXPECT_EQ(post.id, "31");
  EXPECT_EQ(post.user.userid, "1001");
  EXPECT_EQ(post.user.realname, "张三");
  EXPECT_EQ(post.user.relation, 2);

  ASSERT_EQ(post.praiselist.size(), 2u) << "elements that are not objects make no model";
  EXPECT_EQ(post.praiselist[0].userid, "a");
  EXPECT_EQ(post.praiselist[1].userid, "c");
  EXPECT_EQ(post.praiselist[1].relation, 4);

  // Null and the object are dropped, as neither has a text form, and true becomes "1", so five
  // elements leave three.
  EXPECT_EQ(post.images, (std::vector<std::string>{"1.jpg", "2", "1"}));
  // "x" is a text, so it counts as a number that reads 0 and keeps its place; only the null is
  // dropped, which leaves four of five.
  EXPECT_EQ(post.ids, (std::vector<int>{1, 2, 0, 4}));

  ASSERT_EQ(post.commlist.size(), 3u) << "raw elements stay as the reply sent them";
  EXPECT_EQ(post.commlist[0], (Value{{"id", 1}}));
  EXPECT_TRUE(post.commlist[1].is_null());
  EXPECT_EQ(post.commlist[2], "text");

  EXPECT_EQ(post.extra, (Value{{"nested", {1, 2}}}));
}

TEST_F(KeyValueTest, ANestedValueOfTheWrongKindLeavesTheFieldAlone) {
  PostModel post;
  post.user.userid = "kept";
  post.praiselist.push_back(UserModel{"kept", "", 0});
  kv::fill(post, Value{{"user", "not an object"}, {"praiselist", {{"userid", "x"}}}});
  EXPECT_EQ(post.user.userid, "kept");
  ASSERT_EQ(post.praiselist.size(), 1u) << "an object is not a list";
  EXPECT_EQ(post.praiselist[0].userid, "kept");

  // An empty list is of the right kind, so unlike the object above it does replace what was there.
  kv::fill(post, Value{{"praiselist", Value::array()}});
  EXPECT_TRUE(post.praiselist.empty()) << "an empty list replaces the old one";
}

TEST_F(KeyValueTest, FillingFromAnythingButAnObjectChangesNothing) {
  // The array holds an object with an id, so a fill that looked inside the list for a model would
  // change post.id and be caught.
  for (const Value& notObject : {Value(nullptr), Value("text"), Value(3), Value::array({Value{{"id", 1}}})}) {
    SCOPED_TRACE(notObject.dump());
    PostModel post;
    post.id = "kept";
    EXPECT_FALSE(kv::fill(post, notObject));
    EXPECT_EQ(post.id, "kept");
  }
}

TEST_F(KeyValueTest, ArrayOfMakesOneModelPerObject) {
  auto users = kv::arrayOf<UserModel>(base::parseJson(R"([{"userid": 1}, null, 5, {"realname": "李四"}])"));
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].userid, "1");
  EXPECT_EQ(users[1].realname, "李四");

  // A lone object is not taken for a list of one, and a null gives an empty list as well.
  EXPECT_TRUE(kv::arrayOf<UserModel>(Value{{"userid", 1}}).empty());
  EXPECT_TRUE(kv::arrayOf<UserModel>(Value()).empty());
}

TEST_F(KeyValueTest, ToValueWritesFieldsInOrderAndRoundTrips) {
  PostModel post;
  post.id = "31";
  post.content = "含 \"引号\" 的内容";
  post.praiseNum = 3;
  post.time = 1500000000123;
  post.score = 0.1;
  post.iscollection = true;
  post.views = 12;
  // 0.5 is exact in binary, so widening it from float and narrowing it back loses nothing, and the
  // strict comparison at the end can hold.
  post.ratio = 0.5f;
  post.port = 80;
  post.user = {"1001", "张三", 2};
  post.praiselist = {{"a", "甲", 1}, {"b", "乙", 0}};
  post.images = {"1.jpg"};
  post.ids = {1, 2};
  // The null sits inside the raw value, where it must be kept; a null given for the field itself
  // would be skipped.
  post.extra = Value{{"k", nullptr}};
  post.commlist = {Value{{"id", 1}}, Value()};

  Value value = kv::toValue(post);
  std::vector<std::string> keys;
  for (const auto& [key, item] : value.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"id", "content", "praiseNum", "time", "score", "iscollection", "views", "ratio",
                                      "port", "user", "praiselist", "images", "ids", "extra", "commlist"}));
  EXPECT_EQ(value["praiseNum"], 3);
  EXPECT_EQ(value["iscollection"], true);
  EXPECT_EQ(value["user"], (Value{{"userid", "1001"}, {"realname", "张三"}, {"relation", 2}}));

  // Through JSON text and back, as a cached reply would go.
  PostModel back = kv::from<PostModel>(base::parseJson(value.dump()));
  EXPECT_EQ(back.id, post.id);
  EXPECT_EQ(back.content, post.content);
  EXPECT_EQ(back.praiseNum, post.praiseNum);
  EXPECT_EQ(back.time, post.time);
  EXPECT_DOUBLE_EQ(back.score, post.score);
  EXPECT_EQ(back.iscollection, post.iscollection);
  EXPECT_EQ(back.views, post.views);
  EXPECT_FLOAT_EQ(back.ratio, post.ratio);
  EXPECT_EQ(back.port, post.port);
  EXPECT_EQ(back.user.realname, "张三");
  ASSERT_EQ(back.praiselist.size(), 2u);
  EXPECT_EQ(back.praiselist[1].realname, "乙");
  EXPECT_EQ(back.images, post.images);
  EXPECT_EQ(back.ids, post.ids);
  EXPECT_EQ(back.extra, post.extra);
  EXPECT_EQ(back.commlist, post.commlist);
  // Writing the refilled model again covers what the checks above pass over, such as user.relation
  // and the first element of praiselist.
  EXPECT_EQ(kv::toValue(back), value);
}

}  // namespace
