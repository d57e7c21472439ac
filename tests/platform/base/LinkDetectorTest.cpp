#include "base/LinkDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base::links {
void PrintTo(const Link& link, std::ostream* out) {
  *out << "{" << link.range.location << "+" << link.range.length << " " << link.url << "}";
}
}  // namespace base::links

namespace {

using base::links::Link;

struct Case {
  const char* text;
  std::vector<Link> links;
};

TEST(LinkDetectorTest, FindsWebAddressesWithTheirUtf16Ranges) {
  const std::vector<Case> cases = {
      {"", {}},
      {"没有链接的一句话", {}},
      {"http://a.cn", {{{0, 11}, "http://a.cn"}}},
      {"看看 https://example.com/x?a=1&b=2#top 吧", {{{3, 33}, "https://example.com/x?a=1&b=2#top"}}},
      {"HTTPS://Example.com", {{{0, 19}, "HTTPS://Example.com"}}},
      // A "www." address opens over http; the Chinese text after it is not part of it.
      {"去www.who.int看", {{{1, 11}, "http://www.who.int"}}},
      // Emoji before an address count two units each.
      {"😊😊http://a.cn", {{{4, 11}, "http://a.cn"}}},
      // Sentence ends and a bracket closed around the address stay out; one it opened stays in.
      {"见 http://a.cn/x.", {{{2, 13}, "http://a.cn/x"}}},
      {"(http://a.cn/x), 再看", {{{1, 13}, "http://a.cn/x"}}},
      {"http://a.cn/wiki/A_(b)", {{{0, 22}, "http://a.cn/wiki/A_(b)"}}},
      // Two addresses, each found once.
      {"http://a.cn http://b.cn", {{{0, 11}, "http://a.cn"}, {{12, 11}, "http://b.cn"}}},
      // No host, or a prefix inside a word or an address: nothing.
      {"http://", {}},
      {"http:// a.cn", {}},
      {"www.", {}},
      {"xhttp://a.cn", {}},
      {"mail.www.a.cn", {}},
      {"ftp://a.cn javascript:alert(1)", {}},
      {"<http://a.cn>", {{{1, 11}, "http://a.cn"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(base::links::find(c.text), c.links) << c.text;
}

TEST(LinkDetectorTest, IllFormedBytesAndLongTextsAreSafe) {
  // An ill-formed byte ends the address before it.
  EXPECT_EQ(base::links::find("http://a.cn\xff/x"), (std::vector<Link>{{{0, 11}, "http://a.cn"}}));
  EXPECT_TRUE(base::links::find("\xe4\xbd").empty());
  std::string longText(100000, 'a');
  longText += " www.a.cn";
  const auto links = base::links::find(longText);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].range, (base::text::Range{100001, 8}));
}

}  // namespace
