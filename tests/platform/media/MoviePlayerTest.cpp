/*
 * Builds small movie files byte by byte and checks two layers with them: the parser that finds the
 * duration in the movie header, and the player screen that runs a movie of that length. The player
 * tests write a file into the sandbox, present the player on a hosted screen and move a manual
 * clock, so no real time passes. Ends are gathered from the notification center as pairs of reason
 * and error text; the run loop has to be run after each step for queued work to show.
 */
#include "media/MoviePlayerViewController.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "media/MovieFile.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/ViewController.h"

namespace {

using media::MovieFile;
using media::MoviePlayerViewController;
using Reason = MoviePlayerViewController::FinishReason;

// Writes the low bytes of the value with the highest first, the byte order of MP4 fields:
// word(0x200) gives 00 00 02 00.
std::string word(std::uint64_t v, int bytes = 4) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}
// The size field counts its own 4 bytes and the 4 of the type as well, so an empty body still
// makes a box of 8.
std::string box(const std::string& type, const std::string& body) { return word(8 + body.size()) + type + body; }
// A movie header of version 0 (32-bit times) or 1 (64-bit).
std::string mvhd(std::uint64_t scale, std::uint64_t length, int version = 0) {
  // Version 1 widens the two times and the length to 8 bytes, while the time scale stays at 4. A
  // version 0 body is 4 + 4 + 4 + 4 + 4 + 80 = 100 bytes, which makes a box of 108.
  const int width = version == 1 ? 8 : 4;
  return box("mvhd", word(std::uint64_t(version) << 24) + word(0, width) + word(0, width) + word(scale) +
                         word(length, width) + std::string(80, '\0'));
}
// The header sits behind other boxes at both levels, so a parser has to step over siblings by
// their sizes to reach it.
std::string movie(std::uint64_t scale, std::uint64_t length, int version = 0) {
  return box("ftyp", "isom" + word(0x200) + "isom") + box("free", "") +
         box("moov", box("trak", std::string(16, 'x')) + mvhd(scale, length, version));
}

TEST(MovieFileTest, TheDurationComesFromTheMovieHeaderOrNothingDoes) {
  testing_support::Sandbox sandbox;
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<double> duration;
  };
  const std::string good = movie(600, 1800);
  // Durations are length divided by scale, as in 25 / 10 = 2.5. In a box's size field 0 means that
  // it runs to the end of the file, and 1 that a 64-bit size follows the type; that size covers
  // the longer header too, hence 16 + 108. The refused cases break one thing at a time, such as a
  // size of 4, which is less than the 8 bytes of the header itself.
  const std::vector<Case> cases{
      {"version 0", good, 3.0},
      {"version 1", movie(1000, 90000, 1), 90.0},
      {"a last box running to the end", box("ftyp", "isom") + word(0) + "moov" + mvhd(10, 25), 2.5},
      {"a 64-bit box size", box("ftyp", "isom") + word(1) + "moov" + word(16 + 108, 8) + mvhd(600, 600), 1.0},
      {"nothing", "", std::nullopt},
      {"no movie box", box("ftyp", "isom") + box("mdat", "data"), std::nullopt},
      {"no header in the movie box", box("moov", box("trak", "x")), std::nullopt},
      {"cut in the middle", good.substr(0, good.size() - 10), std::nullopt},
      {"a box claiming more than there is", word(1u << 30) + "moov" + mvhd(600, 600), std::nullopt},
      {"a box smaller than its header", word(4) + "moov" + mvhd(600, 600), std::nullopt},
      {"a time scale of 0", movie(0, 1800), std::nullopt},
      {"an unknown header version", box("moov", box("mvhd", word(2u << 24) + std::string(120, '\0'))), std::nullopt},
      {"words, not a movie", "this is not a movie at all", std::nullopt},
      {"the movie box after the samples", box("ftyp", "isom") + box("mdat", std::string(1 << 20, 's')) +
                                              box("moov", mvhd(600, 3000)),
       5.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    auto parsed = MovieFile::parse(c.bytes, &why);
    // A mismatch has to end the test here, because the lines below dereference both optionals.
    ASSERT_EQ(parsed.has_value(), c.duration.has_value()) << why;
    if (parsed) {
      EXPECT_DOUBLE_EQ(parsed->duration, *c.duration);
    } else {
      EXPECT_FALSE(why.empty());
    }
    // Read from a file, the same.
    const auto path = sandbox.home() / "movie.mp4";
    // The path is reused for every case, so the old bytes are truncated. The stream is a
    // temporary, closed and flushed at the end of this statement, before the file is read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    auto read = MovieFile::read(path);
    ASSERT_EQ(read.has_value(), c.duration.has_value());
    if (read) {
      EXPECT_DOUBLE_EQ(read->duration, *c.duration);
    }
  }
}

struct MoviePlayerTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::vector<std::pair<int, std::string>> finished;
  base::NotificationCenter::Token token = 0;

  MoviePlayerTest() {
    app.host(screen);
    token = base::NotificationCenter::defaultCenter().addObserver(
        MoviePlayerViewController::kPlaybackDidFinishNotification, [this](const base::Notification& note) {
          finished.emplace_back(base::intValue(base::member(note.userInfo, "reason")),
                                base::stringMember(note.userInfo, "error"));
        });
  }
  // The observer captures this fixture, and the default center outlives it, so a later end would
  // otherwise call into a destroyed object.
  ~MoviePlayerTest() override { base::NotificationCenter::defaultCenter().removeObserver(token); }

  std::string file(const std::string& name, const std::string& bytes) {
    const auto path = sandbox.home() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return "file://" + path.string();
  }
  std::shared_ptr<MoviePlayerViewController> present(const std::string& url) {
    auto player = MoviePlayerViewController::create(url);
    player->setSourceType(MoviePlayerViewController::SourceType::File);
    player->prepareToPlay();
    screen->presentViewController(player, false);
    base::RunLoop::main().runPending();
    return player;
  }
  void advance(double seconds) {
    app.advance(seconds);
    base::RunLoop::main().runPending();
  }
};

// A length beyond an int's seconds was cast into one, which is undefined, and one beyond the
// clock's count into its wait, which ended the movie at once.
TEST_F(MoviePlayerTest, ALengthBeyondAnIntsSecondsShowsNoLengthAndPlaysOn) {
  // The scale is 1, so lengths are plain seconds, and they need the 64-bit header. 2147483646 is
  // 35791394 * 60 + 6 and still shows as minutes and seconds; the two larger lengths leave the
  // text without a number.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {2147483646, "▶ 35791394:06"},
      {std::uint64_t{1} << 63, "▶ "},
      {~std::uint64_t{0}, "▶ "},
  };
  for (const auto& [seconds, shown] : cases) {
    SCOPED_TRACE(shown);
    auto player = present(file("long.mp4", movie(1, seconds, 1)));
    advance(60);
    EXPECT_TRUE(app.shows(shown));
    EXPECT_EQ(player->playbackState(), MoviePlayerViewController::PlaybackState::Playing);
    EXPECT_TRUE(finished.empty());
    player->stop();
    screen->dismissViewControllerAnimated(false);
    base::RunLoop::main().runPending();
    // Whatever the stop and the dismissal recorded is dropped, so that the check for no end in the
    // next round speaks of the next movie alone.
    finished.clear();
  }
}

TEST_F(MoviePlayerTest, AMoviePlaysToItsEndThenClosesItself) {
  auto player = present(file("clip.mp4", movie(600, 1800)));
  EXPECT_TRUE(player->isPreparedToPlay());
  EXPECT_EQ(player->duration(), 3);
  EXPECT_EQ(player->playbackState(), MoviePlayerViewController::PlaybackState::Playing) << "it starts as it shows";
  EXPECT_TRUE(app.shows("▶ 0:03"));
  advance(1);
  EXPECT_NEAR(player->currentPlaybackTime(), 1, 1e-6);
  // Paused, the time stands still.
  player->pause();
  advance(10);
  EXPECT_NEAR(player->currentPlaybackTime(), 1, 1e-6);
  EXPECT_TRUE(finished.empty());
  player->play();
  // The 10 paused seconds do not count: 1 + 1.9 = 2.9 stays short of the 3 second end, and 0.2
  // more passes it.
  advance(1.9);
  EXPECT_TRUE(finished.empty());
  advance(0.2);
  EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{0, ""}}));
  EXPECT_EQ(player->playbackState(), MoviePlayerViewController::PlaybackState::Stopped);
  advance(1);
  EXPECT_FALSE(screen->presentedViewController()) << "closed at the end";
}

TEST_F(MoviePlayerTest, DoneClosesItEarly) {
  auto player = present(file("clip.mp4", movie(600, 6000)));
  std::vector<Reason> reasons;
  player->setOnFinish([&reasons](Reason reason) { reasons.push_back(reason); });
  ASSERT_TRUE(app.tap("完成")) << app.lastError();
  base::RunLoop::main().runPending();
  EXPECT_EQ(reasons, (std::vector<Reason>{Reason::UserExited}));
  advance(1);
  EXPECT_FALSE(screen->presentedViewController());
  // The movie lasts 6000 / 600 = 10 seconds, so this runs past its natural end, which must not
  // report a second finish.
  advance(20);
  EXPECT_EQ(finished.size(), 1u) << "one end only";
}

TEST_F(MoviePlayerTest, AFileThatCannotBePlayedEndsWithAnError) {
  for (const std::string& url :
       {file("notes.mp4", "these are words"), std::string("file:///nowhere/clip.mp4"), file("empty.mp4", "")}) {
    SCOPED_TRACE(url);
    finished.clear();
    auto player = MoviePlayerViewController::create(url);
    // The failure is known at once, before the player is on screen, but the finish is expected
    // after it has been presented.
    EXPECT_FALSE(player->prepareToPlay());
    ASSERT_TRUE(player->error());
    EXPECT_EQ(player->error()->code, MoviePlayerViewController::kErrorUnreadable);
    screen->presentViewController(player, false);
    base::RunLoop::main().runPending();
    base::RunLoop::main().runPending();
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{1, "此视频无法播放"}}));
    advance(1);
    EXPECT_FALSE(screen->presentedViewController());
  }
}

}  // namespace
