#include "base/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "support/Sandbox.h"

using base::Settings;
using base::Value;

namespace {

struct SettingsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  Settings& settings = Settings::shared();

  ~SettingsTest() override {
    base::setLogLevel(base::LogLevel::Warning);
    for (const char* key : {"APIBaseURL", "QQAppKey"}) settings.set(key, nullptr);
    base::Bundle::main().setResourcePath({});
  }

  std::string captured(const std::function<void()>& work) {
    base::setLogLevel(base::LogLevel::Debug);
    testing::internal::CaptureStderr();
    work();
    return testing::internal::GetCapturedStderr();
  }

  static int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }
};

TEST_F(SettingsTest, DefaultsComeFromInfoJson) {
  auto infoPath = base::Bundle::main().pathForResource("Info", "json");
  ASSERT_TRUE(infoPath);
  Value info = base::parseJson(*base::files::read(*infoPath));
  ASSERT_TRUE(info.is_object());

  Value all = settings.dictionary();
  for (const char* key : {"CFBundleShortVersionString", "Channel", "APIBaseURL", "ClubHostURL", "PictureHostURL",
                          "ExpertHostURL", "AppStoreURL", "APIKey", "ExpertKey", "RSAPublicKeyPEM", "IMAppKey",
                          "IMCertName", "IMHubOpenAccounts", "ShareAppKey", "WeChatAppID", "WeChatAppSecret",
                          "QQAppID", "QQAppKey", "AnalyticsAppKey"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(all.contains(key));
    EXPECT_EQ(all[key], info[key]);
  }
  EXPECT_FALSE(settings.version().empty());
  EXPECT_EQ(settings.version(), info["CFBundleShortVersionString"].get<std::string>());
  EXPECT_TRUE(settings.apiBaseURL().ends_with("app/1.1/"));
  EXPECT_EQ(settings.apiKey(), info["APIKey"].get<std::string>());
  EXPECT_TRUE(all["IMHubOpenAccounts"].is_boolean());
  EXPECT_EQ(settings.imHubOpenAccounts(), info["IMHubOpenAccounts"].get<bool>());
  EXPECT_TRUE(settings.value("NoSuchKey").is_null());
  EXPECT_EQ(settings.string("NoSuchKey"), "");
  EXPECT_FALSE(settings.boolean("NoSuchKey"));
}

TEST_F(SettingsTest, OverrideFileReplacesOnlyItsKeys) {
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
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:1111/app/1.1/");
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:2222/app/1.1/"}});
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:2222/app/1.1/");

  auto other = sandbox.home() / "other.json";
  ASSERT_TRUE(base::files::writeAtomically(other, R"({"APIBaseURL": "http://127.0.0.1:3333/app/1.1/"})"));
  ::setenv("DOCTOR_APP_SETTINGS", other.c_str(), 1);
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:3333/app/1.1/");

  ::unsetenv("DOCTOR_APP_SETTINGS");
  EXPECT_NE(settings.apiBaseURL(), "http://127.0.0.1:3333/app/1.1/");
  EXPECT_TRUE(settings.apiBaseURL().ends_with("app/1.1/"));
}

TEST_F(SettingsTest, AnEditInPlaceIsSeenEvenWithinOneTickOfTheFileClock) {
  auto path = sandbox.settingsPath();
  ::setenv("DOCTOR_APP_SETTINGS", path.c_str(), 1);
  // Same inode, same size, and (on a coarse file clock) the same modification time.
  for (const char* port : {"1111", "2222", "3333", "4444"}) {
    std::ofstream(path, std::ios::trunc) << R"({"APIBaseURL": "http://127.0.0.1:)" << port << R"(/app/1.1/"})";
    EXPECT_EQ(settings.apiBaseURL(), std::string("http://127.0.0.1:") + port + "/app/1.1/");
  }
}

TEST_F(SettingsTest, MissingOrCorruptOverrideIsIgnoredAndLoggedOnce) {
  std::string defaultBase = settings.apiBaseURL();
  struct Case {
    const char* name;
    const char* contents;  // nullptr: no file at all
  };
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
      EXPECT_EQ(settings.apiBaseURL(), defaultBase);
      EXPECT_EQ(settings.apiBaseURL(), defaultBase);
    });
    EXPECT_EQ(count(log, path.string()), 1) << log;
    EXPECT_EQ(log.find("leaked-key-1234"), std::string::npos) << log;
  }
}

TEST_F(SettingsTest, AFileThatAppearsLaterIsRead) {
  auto path = sandbox.settingsPath();
  ::setenv("DOCTOR_APP_SETTINGS", path.c_str(), 1);
  std::string defaultBase = settings.apiBaseURL();
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:5555/app/1.1/"}});
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:5555/app/1.1/");
  base::files::remove(path);
  EXPECT_EQ(settings.apiBaseURL(), defaultBase);
}

TEST_F(SettingsTest, KeysAndSecretsNeverReachTheLog) {
  const std::vector<std::string> secrets = {"api-key-8f2c", "expert-key-77aa", "-----BEGIN PUBLIC KEY-----\nMIIBIjANBg",
                                            "wx-secret-31d0", "qq-key-c0ffee", "im#app-key-99"};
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
  for (const auto& secret : secrets)
    EXPECT_EQ(log.find(secret.substr(0, 10)), std::string::npos) << secret << "\n" << log;
  EXPECT_NE(log.find("APIKey"), std::string::npos) << "key names are logged: " << log;
  EXPECT_NE(log.find("QQAppKey"), std::string::npos) << log;
  EXPECT_NE(log.find("http://127.0.0.1:6060/app/1.1/"), std::string::npos) << "addresses are not secret: " << log;
}

TEST_F(SettingsTest, SecretKeyNames) {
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

  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:8081/app/1.1/"}});
  EXPECT_EQ(settings.apiBaseURL(), "http://10.0.0.5/app/1.1/") << "a reload keeps what the process set";
  EXPECT_EQ(settings.dictionary()["APIBaseURL"], "http://10.0.0.5/app/1.1/");

  settings.set("APIBaseURL", nullptr);
  EXPECT_EQ(settings.apiBaseURL(), "http://127.0.0.1:8081/app/1.1/");
}

TEST_F(SettingsTest, InfoFollowsTheBundleAndACorruptOneReadsAsEmpty) {
  auto bundle = sandbox.home() / "Bundle";
  ASSERT_TRUE(base::files::writeAtomically(bundle / "Info.json", R"({"CFBundleShortVersionString": "9.9.1"})"));
  base::Bundle::main().setResourcePath(bundle);
  EXPECT_EQ(settings.version(), "9.9.1");

  ASSERT_TRUE(base::files::writeAtomically(bundle / "Info.json", R"({"CFBundleShortVersionString": )"));
  std::string log = captured([&] { EXPECT_EQ(settings.version(), ""); });
  EXPECT_NE(log.find((bundle / "Info.json").string()), std::string::npos) << log;

  base::Bundle::main().setResourcePath({});
  EXPECT_TRUE(settings.apiBaseURL().ends_with("app/1.1/"));
}

}  // namespace
