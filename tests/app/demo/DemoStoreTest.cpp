#include "demo/DemoStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/Files.h"
#include "base/Log.h"
#include "DemoFixture.h"
#include "support/Sandbox.h"

namespace {

using demo_test::at;
using demo_test::kRoot;

struct DemoStoreTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::filesystem::path file = sandbox.home() / DemoStore::kFileName;
};

TEST_F(DemoStoreTest, SectionsComeBackInTheNextRunFromAnOwnerOnlyFile) {
  {
    DemoStore store(file, kRoot);
    EXPECT_TRUE(store.section("accounts").is_null()) << "nothing before the first save";
    ASSERT_TRUE(store.save("accounts", {{"nextPid", 20002}}));
    ASSERT_TRUE(store.save("uploads", {{"count", 3}}));
  }
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  DemoStore next(file, kRoot);
  EXPECT_EQ(next.section("accounts"), (base::Value{{"nextPid", 20002}}));
  EXPECT_EQ(next.section("uploads"), (base::Value{{"count", 3}}));
}

TEST_F(DemoStoreTest, TheServersOwnAddressesOutliveItsPort) {
  {
    DemoStore store(file, kRoot);
    ASSERT_TRUE(store.save("accounts", {{"photo", at("demo/uploads/picture1.jpg")},
                                        {"pictures", {at("demo/uploads/picture2.jpg")}},
                                        {"elsewhere", "http://img.example/1.jpg"}}));
  }
  EXPECT_EQ(base::files::read(file)->find("4711"), std::string::npos) << "the port is not written down";
  DemoStore next(file, "http://127.0.0.1:5000/");
  EXPECT_EQ(next.section("accounts"), (base::Value{{"photo", "http://127.0.0.1:5000/demo/uploads/picture1.jpg"},
                                                   {"pictures", {"http://127.0.0.1:5000/demo/uploads/picture2.jpg"}},
                                                   {"elsewhere", "http://img.example/1.jpg"}}));
}

TEST_F(DemoStoreTest, ACorruptFileReadsAsEmptyWithALogLine) {
  for (const char* corrupt : {"{\"accounts\": {\"nextPid\"", "[1, 2]", "\xff garbage"}) {
    ASSERT_TRUE(base::files::writeAtomically(file, corrupt));
    testing::internal::CaptureStderr();
    DemoStore store(file, kRoot);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.section("accounts").is_null()) << corrupt;
    EXPECT_NE(logged.find("demo-server.json"), std::string::npos) << corrupt << ": " << logged;
    ASSERT_TRUE(store.save("accounts", {{"nextPid", 20001}})) << "a save replaces the corrupt file";
    EXPECT_EQ(DemoStore(file, kRoot).section("accounts"), (base::Value{{"nextPid", 20001}}));
  }
}

}  // namespace
