// The field picker: the history it shows (newest first, ten at most), its height, clearing
// it, a term typed or picked and handed back with the field key, and a history store that
// cannot be read.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LiteratureFixture.h"
#include "Literature/ArticleSecViewController.h"
#include "Literature/ComboBoxView.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/StoreNotice.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "support/BlankTexts.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

namespace literature_test {
namespace {

using Terms = std::vector<std::string>;

// Base of the picker tests. Terms go into the shared database first, then open() shows a picker
// whose callback records what it hands back, so a test can compare the screen, the store and the
// callback.
class PickerTest : public LiteratureTest {
 protected:
  std::shared_ptr<ArticleSecViewController> picker;
  // Pairs of field key and term in the order they were handed back. They pile up over several
  // open() calls within one test, so a loop has to clear them or look at the last one.
  std::vector<std::pair<std::string, std::string>> handedBack;

  // Inserts in the given order, so the last term of the list is the newest and is shown first.
  void store(const Terms& terms) {
    for (const auto& term : terms) DataBase::sharedDemoDB()->insertArticleWithArticle(term);
  }
  void open() {
    picker = AllocDeallocViewController::create<ArticleSecViewController>();
    // The callback is set before the picker is shown, so nothing it hands back can be missed.
    picker->search = [this](const std::string& key, const std::string& term) { handedBack.emplace_back(key, term); };
    show(picker);
  }
  // The field box is passed over by its type, so the table returned is the history and not the
  // list of fields. The result is null when there is none, and shown() does not check for that.
  std::shared_ptr<ui::TableView> history() const {
    for (const auto& view : picker->view()->subviews())
      if (auto table = std::dynamic_pointer_cast<ui::TableView>(view); table && table->superview() == picker->view())
        if (!std::dynamic_pointer_cast<ComboBoxView>(view)) return table;
    return nullptr;
  }
  Terms shown() const {
    Terms terms;
    auto table = history();
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
      terms.push_back(table->dataSource()->cellForRowAtIndexPath(*table, {0, row})->textLabel()->text());
    return terms;
  }
  bool onTop() const { return navigation->topViewController() == picker; }
};

TEST_F(PickerTest, TheHistoryShowsTheTenNewestTermsNewestFirst) {
  const struct {
    const char* what;
    Terms stored;
    Terms shown;
  } cases[] = {
      {"a, b, a again", {"a", "b", "a"}, {"a", "b"}},
      {"eleven terms", {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11"},
       {"t11", "t10", "t9", "t8", "t7", "t6", "t5", "t4", "t3", "t2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both calls are made before each case, so it starts from an empty history table and the terms
    // of the case before cannot mix in.
    DataBase::sharedDemoDB()->deleteArticle();
    DataBase::sharedDemoDB()->createTable();
    store(c.stored);
    open();
    EXPECT_FALSE(history()->isHidden());
    // Storing "a" a second time gives no second row but moves it to the front: a, b, a is shown as
    // a, b. Of eleven terms the oldest, t1, drops out.
    EXPECT_EQ(shown(), c.shown);
    // Each row takes 38 points and the rest of the table 58: two terms give 134, ten give 438.
    EXPECT_EQ(history()->frame().height(), 38.0 * static_cast<double>(c.shown.size()) + 58);
    EXPECT_TRUE(harness.shows("   搜索历史"));
    EXPECT_TRUE(harness.shows("清空历史记录"));
  }
}

TEST_F(PickerTest, WithoutTermsTheHistoryIsHidden) {
  open();
  EXPECT_TRUE(history()->isHidden());
  EXPECT_EQ(picker->title(), "医学文献");
  EXPECT_EQ(harness.textField(0)->placeholder(), "请输入检索内容");
  EXPECT_TRUE(harness.textField(0)->isFirstResponder()) << "the keyboard is up at once";
}

TEST_F(PickerTest, OnA480PointScreenTheHistoryEndsAt342Points) {
  // The size has to be set before open(), which lays the picker out. Ten terms would need 438
  // points, so the 342 expected below shows the table being cut to the small screen.
  ui::Screen::main().setSize({320, 480});
  store({"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10"});
  open();
  EXPECT_EQ(history()->frame().height(), 342);
  // The screen is shared by the tests of this program, so its size is put back. The check above is
  // an EXPECT, which lets the test reach this line even when it fails.
  ui::Screen::main().reset();
}

// Rows reused by reloads keep one set of lines: a top line on every row, and along the last
// row's bottom edge one more.
TEST_F(PickerTest, EveryRowHasALineAtItsTopAndTheLastOneAlsoAlongItsBottomHoweverOftenItIsShown) {
  store({"a", "b", "c"});
  open();
  auto table = history();
  // Several reloads make the table hand out used cells again. A cell that added its lines at each
  // use would collect more of them every time.
  for (int reload = 0; reload < 3; ++reload) {
    table->reloadData();
    table->layoutIfNeeded();
  }
  std::vector<std::vector<double>> lines;
  for (int row = 0; row < 3; ++row) {
    auto cell = table->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->contentView()->bounds().height(), 38);
    auto& at = lines.emplace_back();
    // A line is recognised by its height of half a point. The last row's second one lies at 38 -
    // 0.5 = 37.5, flush with the bottom edge.
    for (const auto& view : cell->contentView()->subviews())
      if (view->bounds().height() == 0.5) at.push_back(view->frame().origin.y);
  }
  EXPECT_EQ(lines, (std::vector<std::vector<double>>{{0}, {0}, {0, 37.5}}));
}

TEST_F(PickerTest, ClearingEmptiesTheHistoryAtOnceAndForTheNextVisit) {
  store({"a", "b"});
  open();
  tap("清空历史记录");
  EXPECT_TRUE(history()->isHidden());
  EXPECT_EQ(history()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(DataBase::sharedDemoDB()->selectAllArticle().empty());
  ASSERT_TRUE(harness.back());
  idle();
  // A new DataBase object opening the same store plays the restart, so the emptiness is read from
  // the file and not from anything the shared object remembers.
  auto again = DataBase::create();
  again->createDataBase();
  again->createTable();
  EXPECT_TRUE(again->selectAllArticle().empty()) << "after a restart";
  open();
  EXPECT_TRUE(history()->isHidden());
}

TEST_F(PickerTest, ATypedTermIsStoredAndHandedBackWithTheFieldKey) {
  store({"旧词"});
  open();
  messages();
  // Blanks alone are refused: the picker stays open, and nothing is handed back.
  ASSERT_TRUE(harness.fillField(0, "   "));
  harness.textField(0)->pressReturn();
  EXPECT_EQ(messages(), Terms{"不能输入空格"});
  EXPECT_TRUE(onTop());
  EXPECT_TRUE(handedBack.empty());

  ASSERT_TRUE(harness.fillField(0, " 胰岛素 "));
  EXPECT_TRUE(harness.textField(0)->pressReturn());
  idle();
  // The two receivers get different texts: the callback gets the term with its blanks, the store
  // gets it without them. The store's full list runs from oldest to newest, so the new word stands
  // last.
  EXPECT_EQ(handedBack, (std::vector<std::pair<std::string, std::string>>{{"search", " 胰岛素 "}}));
  EXPECT_FALSE(onTop()) << "the picker went";
  EXPECT_EQ(DataBase::sharedDemoDB()->selectAllArticle(), (Terms{"旧词", "胰岛素"})) << "stored as its words";
}

TEST_F(PickerTest, ATermTypedWithBlanksAroundItShowsOnceInTheHistory) {
  // "糖尿病" is stored as the older of the two, so the final check for it in first place also shows
  // that typing it again renewed it.
  store({"糖尿病", "旧词"});
  for (const std::string& padded : testing_support::paddedTexts("糖尿病")) {
    SCOPED_TRACE(padded);
    open();
    ASSERT_TRUE(harness.fillField(0, padded));
    EXPECT_TRUE(harness.textField(0)->pressReturn());
    idle();
    // The last pair is looked at because each round of the loop adds one.
    EXPECT_EQ(handedBack.back().second, padded) << "the search hears it as typed";
  }
  open();
  EXPECT_EQ(shown(), (Terms{"糖尿病", "旧词"}));
}

TEST_F(PickerTest, APickedTermGoesBackWithTheChosenFieldAndIsNotStoredAgain) {
  const struct {
    const char* field;  // nullptr: the box untouched
    const char* key;
  } cases[] = {{nullptr, "search"}, {"第一作者", "CreatorFirst"}, {"CN", "cn"}, {"标题", "Title"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    DataBase::sharedDemoDB()->deleteArticle();
    DataBase::sharedDemoDB()->createTable();
    store({"甲", "乙"});
    // The whole vector is compared below, so the pair from the case before has to go.
    handedBack.clear();
    open();
    if (c.field) {
      tap("全部字段");
      // The list of fields opens and closes with an animation. Its full length has to pass before
      // the tap on a field, and again before the history is used.
      harness.advance(ComboBoxView::kAnimationSeconds);
      tap(c.field);
      harness.advance(ComboBoxView::kAnimationSeconds);
    }
    EXPECT_EQ(picker->selectKeywords(), c.key);
    auto table = history();
    // The history is shown newest first, 乙 then 甲, so row 1 is 甲, the older term.
    table->tableDelegate()->didSelectRowAtIndexPath(*table, {0, 1});
    idle();
    EXPECT_EQ(handedBack, (std::vector<std::pair<std::string, std::string>>{{c.key, "甲"}}));
    // Storing 甲 again would move it behind 乙. The unchanged order is the proof that a picked term
    // is not inserted a second time.
    EXPECT_EQ(DataBase::sharedDemoDB()->selectAllArticle(), (Terms{"甲", "乙"})) << "the order is kept";
  }
}

TEST_F(PickerTest, ABackArrowHandsNothingBack) {
  store({"甲"});
  open();
  ASSERT_TRUE(harness.back());
  idle();
  EXPECT_TRUE(handedBack.empty());
}

TEST_F(PickerTest, AnUnreadableHistoryShowsNothingAndTheFieldStillSearches) {
  const auto file = base::paths::documents() / "Article.sqlite";
  // The stream is a temporary, so the text is flushed and the file closed at the end of this
  // statement, before the database opens it.
  std::ofstream(file, std::ios::trunc) << "this is not a database, only text that claims a name";
  auto broken = DataBase::create();
  broken->createDataBase();
  // Opening the damaged file leaves a notice behind, which is taken here. The picker then behaves
  // as with an empty history, and searching goes on.
  EXPECT_EQ(StoreNotice::take(), LiteratureTexts::Stores::kHistoryStartedAnew) << "the doctor is told";
  open();
  EXPECT_TRUE(history()->isHidden());
  ASSERT_TRUE(harness.fillField(0, "糖尿病"));
  EXPECT_TRUE(harness.textField(0)->pressReturn());
  idle();
  EXPECT_EQ(handedBack, (std::vector<std::pair<std::string, std::string>>{{"search", "糖尿病"}}));
}

// The screen asks its store for the ten terms it shows and reads no other: a history whose
// oldest pages can no longer be read still shows its ten newest terms, newest first.
TEST_F(PickerTest, TheHistoryReadsOnlyTheTenNewestTerms) {
  const auto file = base::paths::documents() / "Article.sqlite";
  constexpr int kTerms = 600;
  {
    auto store = db::Database::openAtPath(file);
    ASSERT_TRUE(store);
    // One transaction holds all 600 inserts, so the file is written once at the commit and not
    // after each term.
    db::Transaction together(*store);
    for (int i = 0; i < kTerms; ++i) {
      char term[32];
      std::snprintf(term, sizeof term, "检索词%04d ", i);
      // The 120 added characters bring a term to 134 bytes, about 80 KB for all of them. That
      // spreads the table over many pages, so the oldest and the newest terms do not share one.
      ASSERT_TRUE(store->execute("insert into Article values(?)", term + std::string(120, 'x')));
    }
    ASSERT_TRUE(together.commit());
  }
  // The page of the table that holds the oldest term, wiped.
  std::string bytes = *base::files::read(file);
  // An SQLite file keeps its page size as a big-endian number in bytes 16 and 17: 0x10 and 0x00
  // give 4096. The casts matter because a plain char may be signed, and a byte from 0x80 up would
  // then turn negative.
  const std::size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  ASSERT_GE(pageSize, 512u);
  bool wiped = false;
  // The term occurs more than once in the file, since the index of the terms holds a copy too. The
  // search goes on until it meets the copy in the table itself.
  for (std::size_t at = bytes.find("检索词0000 "); at != std::string::npos && !wiped;
       at = bytes.find("检索词0000 ", at + 1)) {
    // Integer division rounds down to the start of the page: with pages of 4096 bytes, offset
    // 10000 gives 2 * 4096 = 8192.
    const std::size_t page = at / pageSize * pageSize;
    // A leaf of a table, not of the index of the terms.
    if (bytes[page + (page == 0 ? 100 : 0)] != 0x0D) continue;
    // A page of zeros has no valid page type, so SQLite reports an error as soon as a query
    // touches it. A history query that went through all the terms would fail here.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(page),
              bytes.begin() + static_cast<std::ptrdiff_t>(page + pageSize), '\0');
    wiped = true;
  }
  // Without this check the test would also pass on an undamaged file and prove nothing.
  ASSERT_TRUE(wiped);
  ASSERT_TRUE(base::files::writeAtomically(file, bytes));
  open();
  Terms newest;
  // Counts down from 599 to 590, the ten newest, and builds each text just as it was inserted,
  // trailing blank and filling included.
  for (int i = kTerms - 1; i >= kTerms - 10; --i) {
    char term[32];
    std::snprintf(term, sizeof term, "检索词%04d ", i);
    newest.push_back(term + std::string(120, 'x'));
  }
  EXPECT_FALSE(history()->isHidden());
  EXPECT_EQ(shown(), newest);
}

}  // namespace
}  // namespace literature_test
