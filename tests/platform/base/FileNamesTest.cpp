#include "base/FileNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "support/Sandbox.h"

namespace {

using base::files::fittedName;

// The bytes a name stands for: its escapes undone.
std::string unescaped(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '%' && i + 2 < name.size() && std::isxdigit(static_cast<unsigned char>(name[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2]))) {
      out += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::string escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(FileNamesTest, ANameThatFitsStaysAsItIs) {
  for (const std::string& name : {std::string("scan.jpg"), std::string(255, 'x'), escaped("图片.jpg"), std::string()})
    EXPECT_EQ(fittedName(name), name);
}

// A long name is cut to what the file system takes, between characters whether they stand
// escaped or as they are, keeps its extension, and stays apart from every other long name.
TEST(FileNamesTest, ALongNameIsCutBetweenCharactersKeepsItsExtensionAndStaysApart) {
  struct Case {
    const char* name;
    std::string given;
    std::string extension;
  };
  const std::vector<Case> cases = {
      {"300 letters", std::string(300, 'a') + ".pdf", ".pdf"},
      {"the same but its last letter", std::string(299, 'a') + "b.pdf", ".pdf"},
      {"100 Chinese characters, escaped", escaped(repeated("图", 100) + ".jpg"), ".jpg"},
      {"the same, one more", escaped(repeated("图", 101) + ".jpg"), ".jpg"},
      {"four-byte characters, escaped", escaped(repeated("😀", 40) + ".amr"), ".amr"},
      {"100 Chinese characters as they are", repeated("图", 100) + ".pdf", ".pdf"},
      {"an escaped extension", escaped(repeated("图", 100) + ".文档"), escaped(".文档")},
      {"no extension", std::string(400, 'z'), ""},
      {"an extension too long to be one", "a." + std::string(300, 'q'), ""},
  };
  std::vector<std::string> made;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fitted = fittedName(c.given);
    EXPECT_LE(fitted.size(), base::files::kLongestName);
    EXPECT_GE(fitted.size(), base::files::kLongestName - 12) << "cut no shorter than a character needs";
    EXPECT_TRUE(fitted.ends_with(c.extension)) << fitted;
    const std::string stem = fitted.substr(0, fitted.rfind('~'));
    EXPECT_TRUE(c.given.starts_with(stem)) << fitted;
    EXPECT_TRUE(base::text::isUtf8(unescaped(stem))) << "a character split: " << fitted;
    for (const auto& other : made) EXPECT_NE(fitted, other);
    made.push_back(fitted);
    EXPECT_EQ(fittedName(c.given), fitted) << "the same name fits the same way every time";
  }
}

// What fits in the name of a file fits in every file the writer makes beside it.
TEST(FileNamesTest, AFileOfTheLongestNameIsWrittenAndRead) {
  testing_support::Sandbox sandbox;
  const auto path = base::paths::documents() / fittedName(escaped(repeated("图", 100) + ".jpg"));
  ASSERT_TRUE(base::files::writeAtomically(path, "bytes"));
  EXPECT_EQ(base::files::read(path), "bytes");
  EXPECT_TRUE(base::files::remove(path));
}

// A temporary's name keeps its whole suffix whatever the name it stands for, so it tells itself
// and what it was to become; a name that only resembles one is none, an earlier version's
// unmarked form ("NAME.tmp.PID.N") included, which is told apart.
TEST(FileNamesTest, ATemporarysNameTellsItselfAndWhatItWasToBecome) {
  using base::files::earlierTemporaryStem;
  using base::files::temporaryName;
  using base::files::temporaryStem;
  for (const std::string& name : {std::string("userInfo.arch"), std::string(250, 'n') + ".jpg",
                                  escaped(repeated("图", 100) + ".jpg"), std::string("a.tmp.1.2")}) {
    SCOPED_TRACE(name);
    const std::string temporary = temporaryName(name, 4194304, 4294967295u);
    EXPECT_LE(temporary.size(), base::files::kLongestName);
    EXPECT_TRUE(temporary.ends_with("#tmp.4194304.4294967295")) << temporary;
    EXPECT_EQ(temporaryStem(temporary), fittedName(name, base::files::kLongestName - 23));
    EXPECT_FALSE(earlierTemporaryStem(temporary).has_value());
  }
  for (const char* name : {"notes#tmp.txt", "plan#tmp.1", "x#tmp.1.", "x#tmp..2", "#tmp.1.2", "x#tmp.1.2a", "userInfo.arch",
                           "a.tmp.1.2"})
    EXPECT_FALSE(temporaryStem(name).has_value()) << name;
  EXPECT_EQ(earlierTemporaryStem("userInfo.arch.tmp.1.2"), "userInfo.arch");
  for (const char* name : {"notes.tmp.txt", "plan.tmp.1", ".tmp.1.2", "x.tmp.1.2a"})
    EXPECT_FALSE(earlierTemporaryStem(name).has_value()) << name;
}

// A name from outside in the documents folder keeps its last "." only where what follows is of
// no kind the application keeps its own files there in (in any case, a store's journal's too):
// else it holds no "." at all, where every own name there holds one.
TEST(FileNamesTest, ADocumentsNameFromOutsideNeverEndsInAKindOfTheApplicationsOwn) {
  using base::files::outsideDocumentName;
  struct Case {
    std::string text;
    std::string name;
  };
  const Case cases[] = {
      {"userInfo.arch", "userInfo%2Earch"},
      {"courseni.plist", "courseni%2Eplist"},
      {"aa.txt", "aa%2Etxt"},
      {"Article.sqlite", "Article%2Esqlite"},
      {"Article.sqlite-wal", "Article%2Esqlite-wal"},
      {"downloadfile.sqlite-journal", "downloadfile%2Esqlite-journal"},
      {"Meridane.db", "Meridane%2Edb"},
      {"Meridane.db-shm", "Meridane%2Edb-shm"},
      {"USERINFO.ARCH", "USERINFO%2EARCH"},
      {"a.b.Txt", "a%2Eb%2ETxt"},
      {".arch", "%2Earch"},
      {"guide.pdf", "guide.pdf"},
      {"report.txt.pdf", "report%2Etxt.pdf"},
      {"notes.archive", "notes.archive"},
      {"x.sqlite3", "x.sqlite3"},
      {"README", "README"},
      {"x#tmp.1.2", "x%23tmp%2E1.2"},
  };
  for (const auto& c : cases) EXPECT_EQ(outsideDocumentName(c.text), c.name) << c.text;
  const std::string fitted = outsideDocumentName(std::string(300, 'n') + ".arch");
  EXPECT_LE(fitted.size(), base::files::kLongestName);
  EXPECT_EQ(fitted.find('.'), std::string::npos) << fitted;
  EXPECT_TRUE(outsideDocumentName(std::string(300, 'n') + ".pdf").ends_with(".pdf"));
}

}  // namespace
