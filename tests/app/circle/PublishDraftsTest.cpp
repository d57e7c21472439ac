// The composer's draft files read back from whatever lies in them: a picture file that is no
// archive, holds no pictures or thirty; a text file too long or not UTF-8; the mark of a post on
// its way, kept with its draft and gone with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Circle/PublishDrafts.h"
#include "support/HangGuard.h"
#include "base/Files.h"
#include "base/KeyedArchiver.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "base/PropertyList.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "support/OutsideFolder.h"
#include "support/Sandbox.h"
#include "ui/Image.h"

namespace {

using PublishDrafts::Kind;

// The width serves as the picture's name: it survives encoding and decoding, so the tests tell
// pictures apart by it. The buffer holds four bytes a pixel, 320 for a width of 10.
std::string jpeg(int width) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 8 * 4, 0x7F);
  return ui::Image::withPixels(width, 8, std::move(rgba))->jpegData(1.0);
}

struct PublishDraftsTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  // Makes one waiting call of a read that answers through a callback. The main loop has to run for
  // the draft to arrive, and the guard ends the wait with a failure if it never does.
  PublishDrafts::Draft read(Kind kind, std::size_t limit) {
    PublishDrafts::Draft got;
    bool arrived = false;
    PublishDrafts::read(kind, limit, [&](PublishDrafts::Draft draft) {
      got = std::move(draft);
      arrived = true;
    });
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return arrived; }, testing_support::hangGuard()));
    return got;
  }
  // Writes straight into a draft's file, past PublishDrafts, so anything can lie there. "a.txt"
  // holds the pictures and "aa.txt" the text of the RealName draft; "b.txt" holds the pictures of
  // the Anonymous one.
  void put(const char* name, const std::string& bytes) {
    ASSERT_TRUE(base::files::writeAtomically(base::paths::documents() / name, bytes));
  }
};

TEST_F(PublishDraftsTest, APictureFileGivesAtMostItsFirstNinePictures) {
  std::vector<std::string> thirty;
  for (int i = 0; i < 30; ++i) thirty.push_back(jpeg(10 + i));
  const auto archive = PublishDrafts::archiveOf(thirty);
  ASSERT_TRUE(archive);
  // The limit holds on reading too, whatever the archive contains. The pictures come back byte for
  // byte, in order; the last one kept is thirty[8], 18 pixels wide.
  const auto kept = PublishDrafts::picturesOf(*archive);
  ASSERT_EQ(kept.size(), 9u);
  EXPECT_EQ(kept.front(), thirty.front());
  EXPECT_EQ(kept.back(), thirty[8]);

  // A well-formed archive with a text, a number, data that is no picture and one real picture. The
  // bad entries are passed over without losing the good one.
  base::Value mixed = base::Value::array();
  mixed.push_back("text");
  mixed.push_back(12);
  mixed.push_back(base::dataValue(base::Bytes{'n', 'o', 't'}));
  const std::string picture = jpeg(20);
  mixed.push_back(base::dataValue(base::Bytes(picture.begin(), picture.end())));
  const auto mixedArchive = base::KeyedArchiver::archivedDataWithRootObject(mixed);
  ASSERT_TRUE(mixedArchive);
  put("a.txt", std::string(mixedArchive->begin(), mixedArchive->end()));
  const auto draft = read(Kind::RealName, 2000);
  ASSERT_EQ(draft.pictures.size(), 1u) << "only what is data and decodes";
  EXPECT_EQ(draft.pictures.front()->pixelWidth(), 20);
  EXPECT_FALSE(draft.text);

  for (const std::string& bytes : {std::string("今晚值班"), std::string(), std::string("bplist00garbage")}) {
    EXPECT_TRUE(PublishDrafts::picturesOf(bytes).empty());
    put("b.txt", bytes);
    EXPECT_TRUE(read(Kind::Anonymous, 140).pictures.empty());
  }
}

TEST_F(PublishDraftsTest, ATextFileIsCutToTheLimitOrIgnoredWhenNotUtf8) {
  struct Case {
    std::string bytes;
    std::size_t limit;
    std::optional<std::string> text;
  };
  // The limit counts UTF-16 units. The emoji takes two, so 139 letters and the emoji make 141;
  // cutting at 140 would split it, and it is dropped whole, leaving 139.
  std::string endsInEmoji(139, 'a');
  endsInEmoji += "😀";
  const Case cases[] = {
      {"今晚值班，祝大家平安。", 140, "今晚值班，祝大家平安。"},
      {std::string(10 << 20, 'a'), 2000, std::string(2000, 'a')},
      {endsInEmoji, 140, std::string(139, 'a')},
      {base::text::toGB18030("今晚值班"), 140, std::nullopt},
      {"\xFF\xFE", 140, std::nullopt},
      {"", 140, ""},
  };
  // An empty file is a draft with an empty text, while bytes that are not UTF-8 give no text at
  // all. Each case goes through textOf and then through the file, which must agree.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    EXPECT_EQ(PublishDrafts::textOf(c.bytes, c.limit), c.text);
    put("aa.txt", c.bytes);
    EXPECT_EQ(read(Kind::RealName, c.limit).text, c.text);
  }
  // A read that stops inside a character drops it.
  std::string cutShort = "值班";
  // These are the first two bytes of a three-byte character. An unfinished character at the very
  // end is cut away, unlike bytes that can never be UTF-8, which cost the whole text.
  cutShort += "\xE5\x80";
  EXPECT_EQ(PublishDrafts::textOf(cutShort, 140), "值班");
}

TEST_F(PublishDraftsTest, MissingFilesGiveNoDraftAndWritingThenReadingGivesItBack) {
  auto empty = read(Kind::RealName, 2000);
  EXPECT_FALSE(empty.text);
  EXPECT_TRUE(empty.pictures.empty());
  std::vector<std::uint8_t> rgba(16 * 16 * 4, 0x40);
  PublishDrafts::write(Kind::RealName, "病例讨论", {ui::Image::withPixels(16, 16, rgba)});
  // Read with no settle() in between: a read asked for after a write has to see that write.
  auto back = read(Kind::RealName, 2000);
  EXPECT_EQ(back.text, "病例讨论");
  ASSERT_EQ(back.pictures.size(), 1u);
  PublishDrafts::removePictures(Kind::RealName);
  back = read(Kind::RealName, 2000);
  EXPECT_EQ(back.text, "病例讨论");
  EXPECT_TRUE(back.pictures.empty());
  PublishDrafts::remove(Kind::RealName);
  // The check below looks at the disk itself and not through PublishDrafts, so the removal has to
  // be finished first.
  PublishDrafts::settle();
  EXPECT_FALSE(base::files::exists(base::paths::documents() / "aa.txt"));
}

// A draft lasts as one whatever moment a power cut comes at (base/PowerCut.h): a later draft
// written over an earlier one, then its removal, leave the earlier pair, the later one or none,
// never the text of one beside the pictures of another; a cut once the later one was told kept
// leaves it (or none).
TEST_F(PublishDraftsTest, ADraftIsItsTextWithItsPicturesAfterAPowerCutAtAnyMoment) {
  // The widths run on from the one given, so the earlier draft is {10} and the later {20, 21, 22}.
  // Text and widths together show whether a draft is whole or a mixture.
  const auto pictures = [](int width, int count) {
    PublishDrafts::Images out;
    for (int i = 0; i < count; ++i) out.push_back(ui::Image::withData(jpeg(width + i)));
    return out;
  };
  bool kept = false;
  PublishDrafts::write(Kind::RealName, "上周的草稿", pictures(10, 1));
  // The earlier draft must be wholly on disk before the recording starts, as it is the state each
  // replayed cut begins from.
  PublishDrafts::settle();
  base::durable::disarm();
  std::optional<base::durable::PowerCut> power(std::in_place);
  PublishDrafts::write(Kind::RealName, "今晚值班，祝大家平安。", pictures(20, 3), [&](bool whole) { kept = whole; });
  PublishDrafts::settle();
  // The word that the draft was kept comes through the main loop, so the loop has to run before
  // `kept` is read.
  base::RunLoop::main().runPending();
  ASSERT_TRUE(kept);
  // The highest step recorded by the time the later draft was told kept. It is taken before the
  // removal adds steps of its own, so a cut numbered `told` or above may no longer bring the
  // earlier draft back.
  int told = 0;
  for (const auto& step : power->steps()) told = std::max(told, step.number);
  PublishDrafts::remove(Kind::RealName);
  PublishDrafts::settle();
  const testing_support::OutsideFolder outside(sandbox);
  const auto changes = power->changes();
  // One home is written out for each cut, as the disk would stand after that step. This has to
  // happen while the recording still exists, and in a folder apart from the home being recorded.
  for (const int number : changes) ASSERT_TRUE(power->writeHomeAfter(number, outside.path / std::to_string(number)));
  power.reset();
  base::durable::disarm();
  std::set<std::string> seen;
  for (const int number : changes) {
    SCOPED_TRACE("a cut after step " + std::to_string(number));
    // Reading from the replayed home goes the same way as after a real restart, through the usual
    // paths.
    base::paths::setHome(outside.path / std::to_string(number));
    const auto draft = read(Kind::RealName, 2000);
    std::vector<int> widths;
    for (const auto& picture : draft.pictures) widths.push_back(picture->pixelWidth());
    const std::string text = draft.text.value_or("none");
    seen.insert(text);
    if (text == "上周的草稿") {
      EXPECT_EQ(widths, std::vector<int>{10});
    } else if (text == "今晚值班，祝大家平安。") {
      EXPECT_EQ(widths, (std::vector<int>{20, 21, 22}));
    } else {
      EXPECT_EQ(text, "none");
      EXPECT_TRUE(widths.empty());
    }
    if (number >= told && text != "none") {
      EXPECT_EQ(text, "今晚值班，祝大家平安。") << "told kept";
    }
  }
  // Without this the loop could pass on cuts that all left no draft, or all the same one.
  EXPECT_TRUE(seen.count("上周的草稿") && seen.count("今晚值班，祝大家平安。")) << "cuts on either side of it";
  // Puts the home back, so that nothing later reads from the last replayed folder.
  base::paths::setHome(sandbox.home());
}

// A mark reads back what it kept (an earlier version's, its text and count alone), and anything
// else as no mark; it comes with its kind's draft, goes with it, and at the session's end.
TEST_F(PublishDraftsTest, AMarkReadsBackWhatItKeptAndGoesWithItsDraft) {
  const PublishDrafts::Sent sent{"今晚值班，祝大家平安。", 1, "30"};
  const PublishDrafts::Mark whole{sent, std::vector<std::string>{jpeg(12)}};
  // The second mark has an empty `newest` and an empty list of pictures. Both must come back as
  // empty and not as missing, because missing is what an older mark means by leaving them out.
  for (const PublishDrafts::Mark& kept : {whole, PublishDrafts::Mark{{"值班", 0, ""}, std::vector<std::string>{}}}) {
    const auto mark = PublishDrafts::markOf(kept);
    ASSERT_TRUE(mark);
    EXPECT_EQ(PublishDrafts::markFrom(*mark), kept);
  }
  const auto earlier = PublishDrafts::markFrom(base::binaryPropertyList(base::Value{{"text", "值班"}, {"pictures", 2}}).value_or(""));
  ASSERT_TRUE(earlier) << "an earlier version's";
  EXPECT_EQ(*earlier, (PublishDrafts::Mark{{"值班", 2, std::nullopt}, std::nullopt}));
  // One wrong field refuses the whole mark: a negative or missing count, a text that is a number,
  // a list for the dictionary, a `newest` that is a number, or images given as text.
  for (const base::Value& other :
       {base::Value{{"text", "值班"}, {"pictures", -1}}, base::Value{{"text", "值班"}},
        base::Value{{"text", 3}, {"pictures", 1}}, base::Value::array({"值班", 1}),
        base::Value{{"text", "值班"}, {"pictures", 1}, {"newest", 30}},
        base::Value{{"text", "值班"}, {"pictures", 1}, {"images", "a.jpg"}}}) {
    SCOPED_TRACE(other.dump());
    EXPECT_FALSE(PublishDrafts::markFrom(base::binaryPropertyList(other).value_or(""))) << other.dump();
  }
  EXPECT_FALSE(PublishDrafts::markFrom("no property list"));

  // The draft's picture is 12 wide and the mark's, below, 14, so the read can show that the two
  // are kept apart.
  PublishDrafts::write(Kind::Anonymous, sent.text, {ui::Image::withData(jpeg(12))});
  // Starts as a fault, so the check below passes only if the callback really ran and reported
  // none.
  std::optional<base::storage::WriteFault> refused = base::storage::WriteFault::NotNow;
  bool marked = false;
  PublishDrafts::markSent(Kind::Anonymous, sent, {ui::Image::withData(jpeg(14))},
                          [&](std::optional<base::storage::WriteFault> fault) {
                            refused = fault;
                            marked = true;
                          });
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return marked; }, testing_support::hangGuard()));
  EXPECT_FALSE(refused);
  const auto draft = read(Kind::Anonymous, 140);
  EXPECT_EQ(draft.sent, sent);
  ASSERT_TRUE(draft.sentPictures);
  ASSERT_EQ(draft.sentPictures->size(), 1u);
  EXPECT_EQ(draft.sentPictures->front()->pixelWidth(), 14) << "the send's own pictures";
  EXPECT_FALSE(read(Kind::RealName, 2000).sent) << "each kind its own";
  // The comparison trims the text and wants the same count. The `newest` is missing here and "30"
  // in the mark, and that does not make them differ.
  EXPECT_TRUE(draft.isSame({"  今晚值班，祝大家平安。\n", 1, std::nullopt})) << "blanks around it aside";
  EXPECT_FALSE(draft.isSame({"今晚值班", 1, std::nullopt}));

  PublishDrafts::unmarkSent(Kind::Anonymous);
  EXPECT_FALSE(read(Kind::Anonymous, 140).sent);
  EXPECT_EQ(read(Kind::Anonymous, 140).text, sent.text) << "the draft stays";
  // Marked without waiting and without a callback, then removed at once: the removal must also
  // take a mark whose writing was asked for just before it.
  PublishDrafts::markSent(Kind::Anonymous, sent, {}, {});
  PublishDrafts::remove(Kind::Anonymous);
  PublishDrafts::settle();
  EXPECT_FALSE(base::files::exists(base::paths::documents() / "bb.sent.plist"));
  PublishDrafts::markSent(Kind::RealName, sent, {}, {});
  // No settle() follows, so removeAll() has to have dealt with the mark just asked for by the time
  // it returns.
  EXPECT_TRUE(PublishDrafts::removeAll());
  EXPECT_FALSE(base::files::exists(base::paths::documents() / "aa.sent.plist"));
}

}  // namespace
