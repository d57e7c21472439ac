/*
 * Checks the text forms that requests are written in: form encoding and decoding, joining a query
 * to an address, the route key drawn from a path and its parameters, and the multipart body. The
 * tests compare strings and pairs and send nothing. Encoding is run against decoding, and the
 * route key against its parser, so a change to one side alone shows here.
 */
#include "net/ApiRoute.h"
#include "net/FormEncoding.h"
#include "net/MultipartForm.h"

#include <gtest/gtest.h>

#include "support/Sandbox.h"

using base::Value;
using net::ApiRoute;
namespace form = net::form;

namespace {

struct FormEncodingTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

TEST_F(FormEncodingTest, EncodesPairsInInsertionOrderAsThePhoneDid) {
  Value parameters = Value::object();
  parameters["zeta"] = "末";
  parameters["alpha"] = 1;
  parameters["price"] = 12.5;
  parameters["flag"] = false;
  parameters["empty"] = "";
  parameters["none"] = nullptr;
  parameters["name with space"] = "a+b";
  // Pairs keep insertion order, so zeta precedes alpha. false is written as 0, an empty string
  // keeps its "=", and null leaves the bare name without one.
  EXPECT_EQ(form::encode(parameters), "zeta=%E6%9C%AB&alpha=1&price=12.5&flag=0&empty=&none&name%20with%20space=a%2Bb");
  // Neither an array nor a null value has names to pair, so both give an empty string.
  EXPECT_EQ(form::encode(Value::array({1, 2})), "");
  EXPECT_EQ(form::encode(Value()), "");
}

TEST_F(FormEncodingTest, DecodesWhatItEncodesAndToleratesBrokenEscapes) {
  Value parameters = {{"keyword", "张三 & 李四=好?"}, {"n", 3}};
  // Decoding yields text alone: the number 3 comes back as "3".
  form::Pairs expected = {{"keyword", "张三 & 李四=好?"}, {"n", "3"}};
  EXPECT_EQ(form::decode(form::encode(parameters)), expected);
  // A plus reads as a space, broken escapes stay as they stand, and the empty piece between "&&"
  // makes no pair.
  form::Pairs tolerant = {{"a", "1 2"}, {"b", "%zz%4"}, {"c", ""}, {"d", ""}};
  EXPECT_EQ(form::decode("a=1+2&b=%zz%4&&c&d="), tolerant);
}

TEST_F(FormEncodingTest, AppendsAQueryAfterTheRightMark) {
  EXPECT_EQ(form::appendQuery("http://h/a.php", "x=1"), "http://h/a.php?x=1");
  EXPECT_EQ(form::appendQuery("http://h/index.php?a=chat&m=list", "x=1"), "http://h/index.php?a=chat&m=list&x=1");
  EXPECT_EQ(form::appendQuery("http://h/a.php", ""), "http://h/a.php");
}

TEST_F(FormEncodingTest, RouteTakesTheFirstSelectorFoundInQueryThenForm) {
  struct Case {
    std::string path;
    form::Pairs query, form;
    std::string key;
  };
  // The key drops the "/app/1.1/" prefix and keeps just the selecting parameters, so bind, from
  // and id are left out. c may come from the query and a from the form.
  std::vector<Case> cases = {
      {"/app/1.1/club/doctorApp.interface.php", {}, {{"command", "login"}, {"phone", "1"}},
       "club/doctorApp.interface.php?command=login"},
      {"/app/1.1/zixun/index.interface.php", {{"c", "article"}, {"a", "list"}}, {}, "zixun/index.interface.php?c=article&a=list"},
      {"/app/1.1/index.interface.php", {{"a", "chat"}, {"m", "groupInit"}}, {{"bind", "1"}}, "index.interface.php?a=chat&m=groupInit"},
      {"/app/1.1/family/family.interface.php", {}, {{"a", "members"}}, "family/family.interface.php?a=members"},
      {"/app/1.1/family/open.interface.php", {}, {{"func", "bind"}}, "family/open.interface.php?func=bind"},
      {"/app/1.1/shouce/index.interface.php", {{"c", "drug"}}, {{"a", "detail"}}, "shouce/index.interface.php?c=drug&a=detail"},
      {"/upload.php", {{"from", "quorin"}}, {{"command", "imageUpload"}}, "upload.php?command=imageUpload"},
      {"/app/1.1/zhaopin/detailenter.interface.php", {}, {{"id", "9"}}, "zhaopin/detailenter.interface.php"},
      {"/app/1.1/x.php", {{"command", "fromQuery"}}, {{"command", "fromForm"}}, "x.php?command=fromQuery"},
  };
  for (const auto& c : cases) {
    auto route = ApiRoute::of(c.path, c.query, c.form);
    EXPECT_EQ(route.key(), c.key) << c.path;
    // The key must hold enough to rebuild an equal route.
    EXPECT_EQ(ApiRoute::parse(route.key()), route) << c.key;
  }
}

TEST_F(FormEncodingTest, MultipartBodyLaysOutFieldsThenFiles) {
  net::MultipartForm form;
  // The file is appended first, yet must come last in the body.
  form.appendFile({"pic", "faker", "image/png", "PNGDATA"});
  form.appendField("command", "imgload");
  form.appendFields({{"count", 1}, {"userid", "42"}});
  const std::string b = form.boundary();
  EXPECT_TRUE(b.starts_with("Boundary+"));
  EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=" + b);
  EXPECT_EQ(form.body(), "--" + b + "\r\nContent-Disposition: form-data; name=\"command\"\r\n\r\nimgload\r\n" +
                             "--" + b + "\r\nContent-Disposition: form-data; name=\"count\"\r\n\r\n1\r\n" +
                             "--" + b + "\r\nContent-Disposition: form-data; name=\"userid\"\r\n\r\n42\r\n" +
                             "--" + b + "\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"faker\"\r\n" +
                             "Content-Type: image/png\r\n\r\nPNGDATA\r\n--" + b + "--\r\n");
  EXPECT_NE(net::MultipartForm().boundary(), b);
}

}  // namespace
