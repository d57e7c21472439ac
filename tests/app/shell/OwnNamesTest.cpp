// The names the application gives its own files are its own: every road by which a name from
// outside (a peer's attachment, a user name, a download's suggested name or address, a pid from
// the server) becomes a file's name is tried with names shaped like the application's own, and
// none comes out in a form that a sweep, a trim or a session's end takes for one of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Account/PhotoStore.h"
#include "Literature/BlobDownloader.h"
#include "Literature/ZVProgressView.h"
#include "Tool/KeptSends.h"
#include "base/FileNames.h"
#include "base/Paths.h"
#include "services/im/Store.h"
#include "support/Sandbox.h"

namespace {

namespace fs = std::filesystem;

// Outside names shaped as the application's own, each form with and without its mark, escaped
// marks and long names among them.
const std::vector<std::string> kOutsideNames = {
    "scan.tmp.1.2",
    "voice1.tmp.1.2",
    "y.tmp.77.88",
    "userInfo.arch.tmp.1.1",
    "personalInfo.arch#tmp.1.1",
    "x#tmp.1.2",
    "%23tmp.1.2",
    "userInfo.arch.unreadable-1500000000000",
    "doctor-app.plist#unreadable-1500000000000-2",
    "aa.txt.unreadable-1",
    "im.sqlite.corrupt-1500000000000",
    "im.sqlite#corrupt-1500000000000-wal",
    "Documents.link",
    "Documents#link-2",
    "im.sqlite-wal#link",
    ".id=1=a.pdf.title",
    ".id=1=a.pdf.resume",
    ".userInfo.arch.title",
    "SessionEnding",
    "doctor-app.lock",
    "temporaries#4242.1",
    std::string(300, 'n') + ".tmp.1.2",
    std::string(300, 'n') + "#tmp.1.2",
    std::string(100, 'n') + "#unreadable-1",
};

// A form of the application's own names, and whether an earlier version's unmarked form is among
// them: those are taken for its own only beside the records it names in its documents folder.
struct OwnForm {
  const char* what;
  std::regex pattern;
  bool besideRecordsOnly = false;
};

std::vector<OwnForm> ownForms() {
  return {
      {"a temporary", std::regex(R"(.+#tmp\.\d+\.\d+)")},
      {"an unreadable file set aside", std::regex(R"(.+#unreadable-\d+(-\d+)?)")},
      {"a damaged store set aside", std::regex(R"(.+#corrupt-\d+(-\d+)?(-wal|-journal)?)")},
      {"a link moved aside", std::regex(R"(.+#link(-\d+)?)")},
      {"a record of temporaries", std::regex(R"(temporaries#\d+\.\d+)")},
      {"a file kept for its doctor", std::regex(R"(.+#kept\..+)")},
      {"a guide's title", std::regex(R"(\..+\.title)")},
      {"a download's resume record", std::regex(R"(\..+\.resume)")},
      // Every record the application names in its documents folder holds a dot ("userInfo.arch").
      {"an earlier version's temporary of a record", std::regex(R"(.*\..*\.tmp\.\d+\.\d+)"), true},
      {"an earlier version's unreadable record set aside", std::regex(R"(.*\..*\.unreadable-\d+(-\d+)?)"), true},
  };
}

struct Road {
  const char* what;
  // The file's path for an outside name; nothing when the road refuses it.
  std::function<std::optional<fs::path>(const std::string&)> path;
  // Whether the road escapes the mark; one that keeps it wraps the name in what no own form has
  // ("id=…=….pdf", "<pid>photoDoc.arch"), as names stored by earlier versions were.
  bool escapesMark = true;
};

TEST(OwnNamesTest, NoNameFromOutsideTakesAFormOfTheApplicationsOwn) {
  testing_support::Sandbox sandbox;
  auto store = services::im::Store::open("did_10086");
  ASSERT_TRUE(store);
  const std::vector<Road> roads = {
      {"a peer's attachment", [&](const std::string& name) { return store->attachmentPath("m1", name); }},
      {"a peer's attachment's thumbnail", [&](const std::string& name) { return store->attachmentPath("m1", name, true); }},
      {"a message's folder", [&](const std::string& id) { return store->messageFolder(id); }},
      {"a chat account's folder", [](const std::string& user) { return services::im::Store::folderFor(user); }},
      {"a guide's download, by its address",
       [](const std::string& name) -> std::optional<fs::path> {
         const auto file = BlobDownloader::fileNameOf("http://h/index.php?c=d&id=" + name + "&k=" + name);
         if (!file) return std::nullopt;
         return BlobDownloader::downloadFolder() / *file;
       },
       false},
      {"a download's suggested name", [](const std::string& name) { return ZVProgressView::destinationFor(name); }},
      {"a doctor's folder of kept sends, by his pid",
       [](const std::string& pid) {
         return (base::paths::documents() / KeptSends::fileNameOf(KeptSends::keyOf("clinic.stop", pid))).parent_path();
       }},
      {"a picture store, by the doctor's pid",
       [](const std::string& pid) {
         EXPECT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", pid}}));
         return PhotoStore::file("photoDoc.arch");
       },
       false},
  };
  const auto forms = ownForms();
  for (const auto& road : roads) {
    for (const auto& outside : kOutsideNames) {
      SCOPED_TRACE(std::string(road.what) + ": " + outside);
      const auto path = road.path(outside);
      if (!path) continue;
      const std::string name = path->filename().string();
      EXPECT_LE(name.size(), base::files::kLongestName);
      if (road.escapesMark) {
        EXPECT_FALSE(base::files::hasOwnMark(name)) << name;
      }
      EXPECT_FALSE(base::files::temporaryStem(name).has_value()) << name;
      // Where it lands: never among the files the application alone names (the mark of a
      // session's end in Library/, the home's lock, the settings, tmp/).
      for (const fs::path& own : {base::paths::home(), base::paths::library(), base::paths::preferences(), base::paths::tmp()})
        EXPECT_NE(path->parent_path(), own) << *path;
      const bool besideRecords = path->parent_path() == base::paths::documents();
      for (const auto& form : forms) {
        if (!form.besideRecordsOnly || besideRecords) {
          EXPECT_FALSE(std::regex_match(name, form.pattern)) << name << " takes the form of " << form.what;
        }
      }
    }
  }
}

}  // namespace
