/*
 * Checks how Settings layers its values: Info.json from the bundle at the bottom, the file named
 * by DOCTOR_APP_SETTINGS over it, and values set in the process on top. The tests rewrite,
 * replace, remove or relink those files and expect the next call to answer from the new state,
 * while counting file opens to show that unchanged files are not read again. Others feed it broken
 * files and search captured stderr for secrets. Settings is one shared object, so the fixture
 * undoes what a test leaves in it.
 */
#include "base/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "support/FileOpens.h"
#include "support/Sandbox.h"

using base::Settings;
using base::Value;

namespace {

struct SettingsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // The same object serves all tests in the process, so what one has loaded or set is still there
  // when the next begins.
  Settings& settings = Settings::shared();

  // APIBaseURL and QQAppKey are the two keys the tests set in the process; a null value drops such
  // an entry. An empty resource path returns the bundle to its default. A test that sets another
  // key must add it to this list, or the value will cover the files in later tests.
  ~SettingsTest() override {
    base::setLogLevel(base::LogLevel::Warning);
    for (const char* key : {"APIBaseURL", "QQAppKey"}) settings.set(key, nullptr);
    base::Bundle::main().setResourcePath({});
  }

  // Runs the work at Debug level and returns what it wrote to stderr. The level stays at Debug
  // until the destructor resets it. An ASSERT inside the work leaves only the lambda, not the
  // test.
  std::string captured(const std::function<void()>& work) {
    base::setLogLevel(base::LogLevel::Debug);
    testing::internal::CaptureStderr();
    work();
    return testing::internal::GetCapturedStderr();
  }

  static int count(const std::string& text, const std::string& needle) {
    int n = 0;
    // Steps on by one character after a hit, so overlapping matches count too: "aa" is found twice
    // in "aaa". For the file paths counted here this equals the number of mentions.
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }
};

TEST_F(SettingsTest, DefaultsComeFromInfoJson) {
  auto infoPath = base::Bundle::main().pathForResource("Info", "json");
  ASSERT_TRUE(infoPath);
  // Info.json is parsed here separately from Settings, so the comparison follows whatever values
  // the file holds and needs no change when they do.
  Value info = base::parseJson(*base::files::read(*infoPath));
  ASSERT_TRUE(info.is_object());

  Value all = settings.dictionary();
  for (const char* key : {"CFBundleShortVersionString", "Channel", "APIBaseURL", "ClubHostURL", "PictureHostURL",
                          "ExpertHostURL", "AppStoreURL", "APIKey", "ExpertKey", "RSAPublicKeyPEM", "IMAppKey",
                          "IMCertName", "IMHubOpenAccounts", "ShareAppKey", "WeChatAppID", "WeChatAppSecret",
                          "QQAppID", "QQAppKey", "AnalyticsAppKey"}) {
    SCOPED_TRACE(key);
    // Presence is asserted before the values are compared, so a key missing on both sides cannot
    // pass as two equal nulls.
    ASSERT_TRUE(all.contains(key));
    EXPECT_EQ(all[key], info[key]);
  }
  EXPECT_FALSE(settings.version().empty());
  EXPECT_EQ(settings.version(), info["CFBundleShortVersionString"].get<std::string>());
  EXPECT_TRUE(settings.apiBaseURL().ends_with("app/1.1/"));
  EXPECT_EQ(settings.apiKey(), info["APIKey"].get<std::string>());
  EXPECT_TRUE(all["IMHubOpenAccounts"].is_boolean());
  EXPECT_EQ(settings.imHubOpenAccounts(), info["IMHubOpenAccounts"].get<bool>());
  // An unknown key is not an error: it reads as null, as an empty string or as false, depending on
  // the accessor.
  EXPECT_TRUE(settings.value("NoSuchKey").is_null());
  EXPECT_EQ(settings.string("NoSuchKey"), "");
  EXPECT_FALSE(settings.boolean("NoSuchKey"));
}

TEST_F(SettingsTest, OverrideFileReplacesOnlyItsKeys) {
  // Read before the override exists, so it can be compared with the value after the override,
  // which does not name APIKey.
  std::string defaultKey = settings.apiKey();
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:4321/app/1.1/"}, {"IMHubOpenAccounts", false}, {"Port", 4321}});
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:4321/app/1.1/");
  EXPECT_FALSE(settings.imHubOpenAccounts());
  EXPECT_EQ(settings.string("Port"), "4321") << "a number reads as its text";
  EXPECT_EQ(settings.apiKey(), defaultKey) << "keys the file does not name keep Info.json's values";
}

TEST_F(SettingsTest, ReloadsWhenTheFileOrTheVariableChanges) {
  // Same path, same size, written back to back: file times alone cannot tell these apart.
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:1111/app/1.1/"}});
  // This read between the two writes is needed: it makes Settings load the first version, so the
  // next one has something stale to replace.
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:1111/app/1.1/");
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:2222/app/1.1/"}});
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:2222/app/1.1/");

  auto other = sandbox.home() / "other.json";
  ASSERT_TRUE(base::files::writeAtomically(other, R"({"APIBaseURL": "http://127.0.0.1:3333/app/1.1/"})"));
  ::setenv("DOCTOR_APP_SETTINGS", other.c_str(), 1);
  // The earlier file is untouched; only the variable names another path, and that alone must lead
  // to a reload.
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:3333/app/1.1/");

  ::unsetenv("DOCTOR_APP_SETTINGS");
  // With the variable gone the value falls back to the bundle's. Only its ending is checked, so
  // the host in Info.json may change freely.
  EXPECT_NE(settings.apiBaseURL(), "http://127.0.0.1:3333/app/1.1/");
  EXPECT_TRUE(settings.apiBaseURL().ends_with("app/1.1/"));
}

TEST_F(SettingsTest, AnEditInPlaceIsSeenEvenWithinOneTickOfTheFileClock) {
  auto path = sandbox.settingsPath();
  ::setenv("DOCTOR_APP_SETTINGS", path.c_str(), 1);
  // Same inode, same size, and (on a coarse file clock) the same modification time.
  for (const char* port : {"1111", "2222", "3333", "4444"}) {
    // The temporary stream is flushed and closed at the end of this statement, so the whole text
    // is in the file before the read below. Truncating keeps the inode, and the four ports have
    // equal length, so neither inode nor size gives the change away.
    std::ofstream(path, std::ios::trunc) << R"({"APIBaseURL": "http://127.0.0.1:)" << port << R"(/app/1.1/"})";
    EXPECT_EQ(settings.apiBaseURL(), std::string("http://127.0.0.1:") + port + "/app/1.1/");
  }
}

// The files are read once, and once again after each change, however many keys are asked for
// in between: a reader may ask for a key per row of a long list.
TEST_F(SettingsTest, TheFileIsReadOnceAndAgainOnlyAfterAChange) {
  for (const char* port : {"1111", "2222"}) {
    SCOPED_TRACE(port);
    const std::string base = std::string("http://127.0.0.1:") + port + "/app/1.1/";
    sandbox.setSettings({{"APIBaseURL", base}});
    // Created after the file was written, so the opens made by that write are not counted.
    testing_support::FileOpens opens({sandbox.settingsPath()});
    // If the watch could not be set up, the counts below would say nothing about Settings, so the
    // test stops here.
    ASSERT_TRUE(opens.watching());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(settings.apiBaseURL(), base);
    // take() hands over the count and starts again from zero, which is why the second call can
    // expect 0 after this one gave 1.
    EXPECT_EQ(opens.take(), 1) << "read once after it was written";
    // Asks for other keys than the loop before, so a value remembered per key would not be enough:
    // the parsed file has to serve them all.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(settings.string("Channel"), settings.channel());
    EXPECT_EQ(opens.take(), 0) << "not read again while it stays";
  }
}

// The bundle as the build lays it out, a link to the resource folder: its Info.json is read once
// too, and again after a change.
TEST_F(SettingsTest, InfoReachedThroughALinkedBundleIsReadOnceAndAgainAfterAChange) {
  const auto bundle = sandbox.home() / "Bundle";
  const auto linked = sandbox.home() / "Resources";
  ASSERT_TRUE(base::files::writeAtomically(bundle / "Info.json", R"({"CFBundleShortVersionString": "9.9.1"})"));
  std::filesystem::create_directory_symlink(bundle, linked);
  base::Bundle::main().setResourcePath(linked);
  // Watches the real file, not the path through the link, since an open through the link ends up
  // at this one.
  testing_support::FileOpens opens({bundle / "Info.json"});
  ASSERT_TRUE(opens.watching());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(settings.version(), "9.9.1");
  EXPECT_EQ(opens.take(), 1) << "read once";
  std::ofstream(bundle / "Info.json", std::ios::trunc) << R"({"CFBundleShortVersionString": "9.9.2"})";
  // Throws away the opens caused by the test's own rewrite just above, leaving only those of
  // Settings for the count below.
  opens.take();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(settings.version(), "9.9.2");
  EXPECT_EQ(opens.take(), 1) << "read once again after the change";
}

// Whatever way the file changes, the next call sees it: written in place or replaced, removed,
// reached through a link whose target changes or that is pointed elsewhere, or its folder replaced.
TEST_F(SettingsTest, EveryKindOfChangeIsSeenAtTheNextCall) {
  namespace fs = std::filesystem;
  // Taken while the variable does not yet name the test's file; it is what the "removed" case must
  // fall back to.
  const std::string defaultBase = settings.apiBaseURL();
  const fs::path folder = sandbox.home() / "conf";
  const fs::path file = folder / "settings.json";
  const fs::path link = sandbox.home() / "link.json";
  const fs::path other = sandbox.home() / "other.json";
  // Built by appending: GCC 12 takes a chain of `+` on a temporary for a write past its bounds.
  auto base = [](const char* port) {
    std::string address = "http://127.0.0.1:";
    address += port;
    address += "/app/1.1/";
    return address;
  };
  auto json = [&base](const char* port) {
    std::string text = R"({"APIBaseURL": ")";
    text += base(port);
    text += R"("})";
    return text;
  };
  struct Case {
    const char* what;
    bool throughLink;
    std::function<void()> change;
    std::string expected;
  };
  // The changes run later, in the loop, and capture the paths by reference, while the expected
  // addresses are computed here. Every port has four digits, so the file's size stays the same
  // whenever one version follows another.
  const std::vector<Case> cases = {
      {"written in place", false, [&] { std::ofstream(file, std::ios::trunc) << json("2222"); }, base("2222")},
      {"replaced by a rename", false, [&] { base::files::writeAtomically(file, json("3333")); }, base("3333")},
      {"removed", false, [&] { fs::remove(file); }, defaultBase},
      {"its folder replaced",
       false,
       [&] {
         // The old folder is moved, not deleted, so the old file lives on unchanged under
         // conf-old. Settings that kept to that file rather than to the path would go on answering
         // with 1111.
         fs::rename(folder, sandbox.home() / "conf-old");
         fs::create_directories(folder);
         std::ofstream(file) << json("4444");
       },
       base("4444")},
      {"its target written in place", true, [&] { std::ofstream(file, std::ios::trunc) << json("5555"); }, base("5555")},
      {"its target replaced by a rename", true, [&] { base::files::writeAtomically(file, json("6666")); }, base("6666")},
      {"the link pointed elsewhere",
       true,
       [&] {
         std::ofstream(other) << json("7777");
         // A symlink cannot be created over an existing name, so the old one goes first. Its
         // former target stays as it was, and the change lies in the link alone.
         fs::remove(link);
         fs::create_symlink(other, link);
       },
       base("7777")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a clean layout. Removing something that is not there is no error for
    // these calls, so the first round needs no special treatment.
    fs::remove_all(folder);
    fs::remove_all(sandbox.home() / "conf-old");
    fs::remove(link);
    fs::remove(other);
    fs::create_directories(folder);
    std::ofstream(file) << json("1111");
    if (c.throughLink) fs::create_symlink(file, link);
    ::setenv("DOCTOR_APP_SETTINGS", (c.throughLink ? link : file).c_str(), 1);
    ASSERT_EQ(settings.apiBaseURL(), base("1111"));
    // The second read makes sure that an answer from what is already loaded is in use before the
    // change, not just a first load.
    ASSERT_EQ(settings.apiBaseURL(), base("1111"));
    c.change();
    // A single read with no pause before it: the change must be seen at once, not after a delay or
    // a second call.
    EXPECT_EQ(settings.apiBaseURL(), c.expected);
  }
}

TEST_F(SettingsTest, MissingOrCorruptOverrideIsIgnoredAndLoggedOnce) {
  std::string defaultBase = settings.apiBaseURL();
  struct Case {
    const char* name;
    // An empty string differs from nullptr: it makes a file of zero bytes, while nullptr makes
    // none.
    const char* contents;  // nullptr: no file at all
  };
  // The text is well-formed JSON, 48,000 arrays inside one another, so it is the depth that must
  // be refused. The two keys stand before the nesting; if what was parsed up to there were kept,
  // the address would differ from the default.
  const std::string deep = R"({"APIKey": "leaked-key-1234", "APIBaseURL": "http://evil/", "d": )" +
                           std::string(48'000, '[') + std::string(48'000, ']') + "}";
  for (const Case& c : {Case{"missing", nullptr}, Case{"nested 48,000 deep", deep.c_str()}, Case{"truncated", R"({"APIKey": "leaked-key-1234", "APIBaseURL": )"},
                        Case{"array", R"(["APIKey", "leaked-key-1234"])"}, Case{"empty", ""},
                        Case{"binary", "\x89PNG\r\n\x1a\n"}}) {
    SCOPED_TRACE(c.name);
    auto path = sandbox.home() / (std::string(c.name) + ".json");
    if (c.contents) {
      ASSERT_TRUE(base::files::writeAtomically(path, c.contents));
    }
    ::setenv("DOCTOR_APP_SETTINGS", path.c_str(), 1);
    std::string log = captured([&] {
      // Read twice within one capture: the second read must neither change the answer nor log the
      // same file again.
      EXPECT_EQ(settings.apiBaseURL(), defaultBase);
      EXPECT_EQ(settings.apiBaseURL(), defaultBase);
    });
    // Each case has a file name of its own, so one mention per case is expected even though an
    // earlier file was reported already.
    EXPECT_EQ(count(log, path.string()), 1) << log;
    // A report that quoted the text around the parse error would carry the key into the log.
    EXPECT_EQ(log.find("leaked-key-1234"), std::string::npos) << log;
  }
}

TEST_F(SettingsTest, AFileThatAppearsLaterIsRead) {
  auto path = sandbox.settingsPath();
  ::setenv("DOCTOR_APP_SETTINGS", path.c_str(), 1);
  // This read happens while the variable names a file that does not exist yet. That absence must
  // not be remembered as final, or the file written next would go unseen.
  std::string defaultBase = settings.apiBaseURL();
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:5555/app/1.1/"}});
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:5555/app/1.1/");
  base::files::remove(path);
  EXPECT_EQ(settings.apiBaseURL(), defaultBase);
}

TEST_F(SettingsTest, KeysAndSecretsNeverReachTheLog) {
  const std::vector<std::string> secrets = {"api-key-8f2c", "expert-key-77aa", "-----BEGIN PUBLIC KEY-----\nMIIBIjANBg",
                                            "wx-secret-31d0", "qq-key-c0ffee", "im#app-key-99"};
  // The capture spans both ways a secret can enter: five come with the file and are loaded at the
  // first read, the sixth goes through set().
  std::string log = captured([&] {
    sandbox.setSettings({{"APIKey", secrets[0]},
                         {"ExpertKey", secrets[1]},
                         {"RSAPublicKeyPEM", secrets[2]},
                         {"WeChatAppSecret", secrets[3]},
                         {"IMAppKey", secrets[5]},
                         {"APIBaseURL", "http://127.0.0.1:6060/app/1.1/"}});
    EXPECT_EQ(settings.apiKey(), secrets[0]);
    EXPECT_EQ(settings.rsaPublicKeyPEM(), secrets[2]);
    settings.set("QQAppKey", secrets[4]);
    EXPECT_EQ(settings.string("QQAppKey"), secrets[4]);
  });
  // Looking for the first 10 characters also catches a secret that was logged cut short;
  // "expert-key-77aa" is searched as "expert-key".
  for (const auto& secret : secrets)
    EXPECT_EQ(log.find(secret.substr(0, 10)), std::string::npos) << secret << "\n" << log;
  // Hiding the values must not silence the log altogether: key names and plain addresses are still
  // expected in it.
  EXPECT_NE(log.find("APIKey"), std::string::npos) << "key names are logged: " << log;
  EXPECT_NE(log.find("QQAppKey"), std::string::npos) << log;
  EXPECT_NE(log.find("http://127.0.0.1:6060/app/1.1/"), std::string::npos) << "addresses are not secret: " << log;
}

TEST_F(SettingsTest, SecretKeyNames) {
  // RSAPublicKeyPEM has "Key" in the middle and WeChatAppSecret has none at all, so a rule that
  // looks only at the end of a name for "Key" would miss both.
  for (const char* key : {"APIKey", "ExpertKey", "RSAPublicKeyPEM", "IMAppKey", "ShareAppKey", "WeChatAppSecret",
                          "QQAppKey", "AnalyticsAppKey"})
    EXPECT_TRUE(Settings::isSecretKey(key)) << key;
  for (const char* key : {"APIBaseURL", "ClubHostURL", "CFBundleShortVersionString", "Channel", "IMCertName",
                          "IMHubOpenAccounts"})
    EXPECT_FALSE(Settings::isSecretKey(key)) << key;
}

TEST_F(SettingsTest, SetWinsOverTheFileUntilDropped) {
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:7070/app/1.1/"}, {"Channel", "test"}});
  settings.set("APIBaseURL", "http://10.0.0.5/app/1.1/");
  EXPECT_EQ(settings.apiBaseURL(), "http://10.0.0.5/app/1.1/");
  EXPECT_EQ(settings.channel(), "test");

  // The file changes underneath a value set in the process. The reload must take in the new file
  // without letting it cover that value, both in the single accessor and in the dictionary.
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:8081/app/1.1/"}});
  EXPECT_EQ(settings.apiBaseURL(), "http://10.0.0.5/app/1.1/") << "a reload keeps what the process set";
  EXPECT_EQ(settings.dictionary()["APIBaseURL"], "http://10.0.0.5/app/1.1/");

  settings.set("APIBaseURL", nullptr);
  // Dropping the set value uncovers the file as it is now, port 8081, not the 7070 it held when
  // the value was set.
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:8081/app/1.1/");
}

TEST_F(SettingsTest, InfoFollowsTheBundleAndACorruptOneReadsAsEmpty) {
  auto bundle = sandbox.home() / "Bundle";
  ASSERT_TRUE(base::files::writeAtomically(bundle / "Info.json", R"({"CFBundleShortVersionString": "9.9.1"})"));
  base::Bundle::main().setResourcePath(bundle);
  EXPECT_EQ(settings.version(), "9.9.1");

  // Cut off after the colon, so it does not parse. The version must then read as empty instead of
  // staying at the 9.9.1 loaded before, and the log must name the file.
  ASSERT_TRUE(base::files::writeAtomically(bundle / "Info.json", R"({"CFBundleShortVersionString": )"));
  std::string log = captured([&] { EXPECT_EQ(settings.version(), ""); });
  EXPECT_NE(log.find((bundle / "Info.json").string()), std::string::npos) << log;

  // Leaving the corrupt bundle must bring the default values back, so a failed load does not stick
  // once the path changes.
  base::Bundle::main().setResourcePath({});
  EXPECT_TRUE(settings.apiBaseURL().ends_with("app/1.1/"));
}

}  // namespace
