#include "demo/DemoStore.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Files.h"
#include "db/Database.h"
#include "base/Log.h"
#include "DemoFixture.h"
#include "demo/Demo.h"
#include "net/DemoServer.h"
#include "net/HttpClient.h"
#include "base/RunLoop.h"
#include "base/Storage.h"
#include "support/FileSizeLimit.h"
#include "support/HangGuard.h"
#include "support/Sandbox.h"

namespace {

using demo_test::at;
using demo_test::kRoot;

struct DemoStoreTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::filesystem::path file = sandbox.home() / DemoStore::kFileName;
};

// How many times `said` names `what`: a line said once names the copy set aside once.
std::size_t times(const std::string& said, const std::string& what) {
  std::size_t count = 0;
  for (auto at = said.find(what); at != std::string::npos; at = said.find(what, at + what.size())) ++count;
  return count;
}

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

// A change that names the places it changed (a member, a member's key, either taken out) writes
// those alone, and the section reads back in the next run as the running server holds it, in
// the same order (a member written anew goes last), whatever it held before: nothing, a member
// that was no object, an object left empty. One the file cannot take leaves the section as it
// was, in the running server and on the disk.
TEST_F(DemoStoreTest, APlaceChangedIsKeptAsTheWholeSectionWouldBe) {
  using Place = DemoStore::Place;
  const base::Value bigger = {{"a", std::string(5000, 'x')}};
  const struct {
    const char* what;
    base::Value before;
    std::vector<Place> places;
    base::Value after;
  } cases[] = {
      {"into nothing", nullptr, {{"byPhone", "139", {{"pid", "20001"}}}, {"nextPid", std::nullopt, 20002}},
       {{"byPhone", {{"139", {{"pid", "20001"}}}}}, {"nextPid", 20002}}},
      {"a key beside others",
       {{"byPhone", {{"138", 1}}}, {"nextPid", 1}},
       {{"byPhone", "139", 2}},
       {{"byPhone", {{"138", 1}, {"139", 2}}}, {"nextPid", 1}}},
      {"a key changed in place", {{"byPhone", {{"138", 1}, {"139", 2}}}}, {{"byPhone", "138", bigger}},
       {{"byPhone", {{"138", bigger}, {"139", 2}}}}},
      {"a member that was no object", {{"byPhone", "text"}}, {{"byPhone", "139", 2}}, {{"byPhone", {{"139", 2}}}}},
      {"an empty member", {{"byPhone", base::Value::object()}}, {{"byPhone", "139", 2}},
       {{"byPhone", {{"139", 2}}}}},
      {"the last key taken out", {{"byPhone", {{"139", 2}}}}, {{"byPhone", "139", nullptr}},
       {{"byPhone", base::Value::object()}}},
      {"a whole member replaced", {{"byPhone", {{"138", 1}, {"139", 2}}}, {"x", 1}},
       {{"byPhone", std::nullopt, {{"140", 3}}}}, {{"x", 1}, {"byPhone", {{"140", 3}}}}},
      {"the last member taken out", {{"x", 1}}, {{"x", std::nullopt, nullptr}}, base::Value::object()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    {
      DemoStore store(file, kRoot);
      if (!c.before.is_null()) {
        ASSERT_TRUE(store.save("accounts", c.before));
      }
      ASSERT_TRUE(store.save("other", {{"kept", true}}));
      ASSERT_TRUE(store.put("accounts", c.places));
      EXPECT_EQ(store.section("accounts"), c.after) << "in the running server";
    }
    DemoStore next(file, kRoot);
    EXPECT_EQ(next.section("accounts"), c.after) << "in the next run";
    EXPECT_EQ(next.section("other"), (base::Value{{"kept", true}}));
    bool kept = true;
    {
      testing_support::FileSizeLimit full(16);
      kept = next.put("accounts", {{"byPhone", "141", std::string(20000, 'y')}, {"nextPid", std::nullopt, nullptr}});
    }
    EXPECT_FALSE(kept);
    EXPECT_EQ(next.section("accounts"), c.after) << "a change refused leaves the running server as it was";
    EXPECT_EQ(DemoStore(file, kRoot).section("accounts"), c.after) << "and the disk";
  }
}

// The demo server stands for a hosted service, whose disk is not the phone's: what it keeps
// while the phone's storage is full is kept, as the hub's messages are.
TEST_F(DemoStoreTest, AFullPhoneDoesNotStopWhatTheServerKeeps) {
  {
    DemoStore store(file, kRoot);
    base::storage::setFull(true);
    const bool saved = store.save("uploads", {{"count", 4}});
    base::storage::setFull(false);
    ASSERT_TRUE(saved);
  }
  EXPECT_EQ(DemoStore(file, kRoot).section("uploads"), (base::Value{{"count", 4}}));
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

// The sections as the database holds them, by name: what the next server starts from.
base::Value onFile(const std::filesystem::path& file) {
  base::Value sections = base::Value::object();
  DemoStore next(file, kRoot);
  for (const char* name : {"lists", "counts", "untouched", "made", "absent", "other", "accounts", "uploads", "server"})
    if (base::Value section = next.section(name); !section.is_null()) sections[name] = std::move(section);
  return sections;
}

// The entries of the home's folder whose names start with `stem` and hold `mark`.
std::vector<std::string> asideCopies(const std::filesystem::path& home, const std::string& stem, const char* mark) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(home)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(stem) && name.find(mark) != std::string::npos) found.push_back(name);
  }
  return found;
}

// A home whose state an earlier version kept in demo-server.json is read into the database once,
// nothing lost, its addresses the server's own wherever it listens; the file goes aside, as it
// was, and a second start reads nothing twice.
TEST_F(DemoStoreTest, AnEarlierVersionsFileIsReadInOnceAndSetAside) {
  const std::filesystem::path old = sandbox.home() / DemoStore::kOldFileName;
  const base::Value kept = {{"server", {{"port", 4711}, {"earlier", {4700}}}},
                            {"accounts", {{"nextPid", 20003}, {"byPhone", {{"13912345678", {{"pid", "20001"}}}}}}},
                            {"uploads", {{"count", 3}}},
                            {"circle", {{"photo", "demo-server:/demo/uploads/picture1.jpg"}}}};
  ASSERT_TRUE(base::files::writeAtomically(old, kept.dump(2)));
  testing::internal::CaptureStderr();
  {
    DemoStore store(file, kRoot);
    EXPECT_EQ(store.section("accounts"), kept["accounts"]);
    EXPECT_EQ(store.section("circle")["photo"], at("demo/uploads/picture1.jpg"));
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(old));
  const auto aside = asideCopies(sandbox.home(), DemoStore::kOldFileName, "#imported-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(base::parseJson(base::files::read(sandbox.home() / aside[0]).value_or("")), kept) << "as it was";
  EXPECT_EQ(times(said, aside[0]), 1u) << said;
  DemoStore next(file, "http://127.0.0.1:5000/");
  EXPECT_EQ(next.section("server"), kept["server"]);
  EXPECT_EQ(next.section("uploads"), kept["uploads"]);
  EXPECT_EQ(next.section("circle")["photo"], "http://127.0.0.1:5000/demo/uploads/picture1.jpg");
}

// A state the demo cannot read (cut short, damaged, another version's) is never written over: it
// goes aside under a name that holds the moment it went, the start says so on standard error in
// words, once, and the demo starts on what it could read of it, the port its home kept among it.
TEST_F(DemoStoreTest, AStateItCannotReadIsSetAsideSaidAndNeverWrittenOver) {
  const base::Value server = {{"port", 4711}, {"earlier", base::Value::array()}};
  // A database whose tables are another version's, one cut short past its sections.
  const auto anotherVersion = [&] {
    { DemoStore store(file, kRoot); ASSERT_TRUE(store.save("server", server)); ASSERT_TRUE(store.save("uploads", {{"count", 2}})); }
    auto database = db::Database::openAtPath(file);
    ASSERT_TRUE(database && database->execute("PRAGMA user_version = 7"));
  };
  const auto cutShort = [&] {
    { DemoStore store(file, kRoot); ASSERT_TRUE(store.save("server", server)); }
    const std::string whole = base::files::read(file).value_or("");
    ASSERT_TRUE(base::files::writeAtomically(file, whole.substr(0, whole.size() / 3)));
  };
  // A page past those that hold the sections written over: the file opens and its sections read.
  const auto damaged = [&] {
    { DemoStore store(file, kRoot); ASSERT_TRUE(store.save("server", server)); }
    std::string bytes = base::files::read(file).value_or("");
    ASSERT_GE(bytes.size(), 5u * 4096);
    bytes.replace(3 * 4096, 4096, std::string(4096, 'x'));
    ASSERT_TRUE(base::files::writeAtomically(file, bytes));
  };
  const auto oldFileCutShort = [&] {
    base::files::remove(file);
    const std::string text = base::Value{{"server", server}, {"accounts", {{"nextPid", 20002}}}}.dump(2);
    ASSERT_TRUE(base::files::writeAtomically(sandbox.home() / DemoStore::kOldFileName,
                                             text.substr(0, text.find("nextPid") + 5)));
  };
  const struct {
    const char* what;
    std::function<void()> make;
    std::string stem;
    const char* mark;
  } cases[] = {
      {"another version's database", anotherVersion, DemoStore::kFileName, "#unreadable-"},
      {"a database cut short", cutShort, DemoStore::kFileName, "#unreadable-"},
      {"a database damaged past its sections", damaged, DemoStore::kFileName, "#unreadable-"},
      {"an earlier version's file cut short", oldFileCutShort, DemoStore::kOldFileName, "#imported-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.home()))
      if (entry.path().filename().string().starts_with("demo-server")) std::filesystem::remove(entry.path());
    c.make();
    const auto earlier = asideCopies(sandbox.home(), c.stem, "#");
    const std::string before = base::files::read(sandbox.home() / c.stem).value_or("");
    testing::internal::CaptureStderr();
    DemoStore store(file, kRoot);
    const std::string said = testing::internal::GetCapturedStderr();
    const auto aside = asideCopies(sandbox.home(), c.stem, c.mark);
    ASSERT_EQ(aside.size(), earlier.size() + 1) << said;
    const std::string name = aside.back();
    EXPECT_EQ(base::files::read(sandbox.home() / name).value_or(""), before) << "set aside as it was";
    EXPECT_EQ(times(said, name), 1u) << said;
    EXPECT_NE(said.find(c.stem), std::string::npos) << said;
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.section("server"), server) << said;
    ASSERT_TRUE(store.save("uploads", {{"count", 9}})) << "the demo keeps what it takes from then on";
    EXPECT_EQ(base::files::read(sandbox.home() / name).value_or(""), before) << "never written over";
  }
}

// A change of several sections is kept whole or not at all: every section it touched, the ones
// it made among them, and none of it when the file takes no write; what it left alone stays.
TEST_F(DemoStoreTest, AChangeOfSeveralSectionsKeepsAllItTouchedOrNone) {
  DemoStore store(file, kRoot);
  ASSERT_TRUE(store.save("lists", {{"a", 1}}));
  ASSERT_TRUE(store.save("counts", {{"b", 2}}));
  ASSERT_TRUE(store.save("untouched", {{"c", 3}}));
  const base::Value before = onFile(file);
  const auto change = [](DemoStore::Sections& sections) {
    sections["lists"]["a"] = 10;
    sections["counts"]["b"] = 20;
    sections["made"] = {{"d", 4}};
    // Only read, where there is none.
    return sections["absent"].is_null();
  };
  bool kept = true;
  {
    testing_support::FileSizeLimit full(16);
    kept = store.updateSections(change);
  }
  EXPECT_FALSE(kept);
  EXPECT_EQ(onFile(file), before);
  for (const char* name : {"lists", "counts", "untouched"})
    EXPECT_EQ(store.section(name), before[name]) << name << " in the running server";
  EXPECT_TRUE(store.section("made").is_null());
  // The next write, of another section, carries nothing of the change refused.
  ASSERT_TRUE(store.save("other", {{"e", 5}}));
  base::Value expected = before;
  expected["other"] = {{"e", 5}};
  EXPECT_EQ(onFile(file), expected) << "a section the refused change made is gone from the memory too";

  ASSERT_TRUE(store.updateSections(change));
  expected["lists"]["a"] = 10;
  expected["counts"]["b"] = 20;
  // In the order onFile() reads the sections.
  expected.erase("other");
  expected["made"] = {{"d", 4}};
  expected["other"] = {{"e", 5}};
  EXPECT_EQ(onFile(file), expected) << "every section the change touched, and no section it only read";
  EXPECT_EQ(DemoStore(file, kRoot).section("made"), (base::Value{{"d", 4}}));
}

// A change that answers it changed nothing writes nothing, whatever it did to its copies; one
// that throws, or whose write throws, leaves the store as it was and writing on.
TEST_F(DemoStoreTest, AChangeThatStopsOrThrowsLeavesTheStoreAsItWas) {
  DemoStore store(file, kRoot);
  ASSERT_TRUE(store.save("lists", {{"a", 1}}));
  const base::Value before = onFile(file);
  EXPECT_TRUE(store.updateSections([](DemoStore::Sections& sections) {
    sections["lists"]["a"] = 2;
    sections["made"] = 1;
    return false;
  }));
  EXPECT_EQ(store.section("lists"), before["lists"]);
  EXPECT_TRUE(store.section("made").is_null());
  EXPECT_EQ(onFile(file), before);

  EXPECT_ANY_THROW(store.updateSections([](DemoStore::Sections& sections) -> bool {
    sections["lists"]["a"] = 3;
    throw std::runtime_error("halfway");
  }));
  // A text no JSON file can hold (broken UTF-8) makes the write throw.
  EXPECT_ANY_THROW(store.updateSections([](DemoStore::Sections& sections) {
    sections["lists"]["a"] = "\xff\xfe";
    sections["made"] = 1;
    return true;
  }));
  EXPECT_EQ(store.section("lists"), before["lists"]);
  EXPECT_TRUE(store.section("made").is_null());
  EXPECT_EQ(onFile(file), before);
  EXPECT_TRUE(store.save("other", 5)) << "the store writes on";
  EXPECT_EQ(DemoStore(file, kRoot).section("lists"), before["lists"]);
}

// The process's client leads no port of these tests' servers elsewhere once they are done:
// a later test's server may listen on one of them.
void endLeads(const std::vector<int>& ports) {
  for (const int port : ports) net::HttpClient::shared().connectTo("127.0.0.1", port, port);
}

// Addresses the application stores name the demo server's port, so a home keeps its port
// across starts; a port another server holds gives way to a free one, kept from then on.
TEST_F(DemoStoreTest, TheServerKeepsItsPortForAHomeUnlessAnotherHoldsIt) {
  int first = 0;
  {
    auto server = net::DemoServer::create();
    ASSERT_TRUE(Demo::start(*server, sandbox.home()));
    first = server->port();
  }
  auto again = net::DemoServer::create();
  ASSERT_TRUE(Demo::start(*again, sandbox.home()));
  EXPECT_EQ(again->port(), first);

  auto other = net::DemoServer::create();
  ASSERT_TRUE(Demo::start(*other, sandbox.home()));
  EXPECT_NE(other->port(), first) << "the port is held";
  const int moved = other->port();
  other->stop();
  again->stop();
  auto next = net::DemoServer::create();
  ASSERT_TRUE(Demo::start(*next, sandbox.home()));
  EXPECT_EQ(next->port(), moved) << "the port last taken is kept";
  endLeads({first});
}

// Asked for another port, as a real server's address may change between two starts, the server
// takes a free one other than the port kept for the home, though that one is free, and keeps
// the new one for the next start.
TEST_F(DemoStoreTest, AStartAskedForAnotherPortTakesOneOtherThanTheKeptPort) {
  int first = 0;
  {
    auto server = net::DemoServer::create();
    ASSERT_TRUE(Demo::start(*server, sandbox.home()));
    first = server->port();
  }
  int moved = 0;
  {
    auto again = net::DemoServer::create();
    ASSERT_TRUE(Demo::start(*again, sandbox.home(), true));
    moved = again->port();
    EXPECT_NE(moved, first);
  }
  auto next = net::DemoServer::create();
  ASSERT_TRUE(Demo::start(*next, sandbox.home()));
  EXPECT_EQ(next->port(), moved) << "the new port is kept";
  endLeads({first});
}

// What the application stored names the server by the address of the start it came from: a
// chat's shared page, an uploaded certificate. After the server moved, twice, those addresses
// still lead to it.
TEST_F(DemoStoreTest, TheAddressesOfEarlierStartsStillLeadToTheServerWhereverItMoved) {
  auto status = [](const std::string& url) {
    auto fetched = std::make_shared<int>(0);
    net::Request request;
    request.url = url;
    net::HttpClient::Callbacks callbacks;
    callbacks.completion = [fetched](const net::Response& response, const std::optional<net::Error>& error) {
      *fetched = error ? -1 : response.status;
    };
    net::HttpClient::shared().start(std::move(request), std::move(callbacks));
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return *fetched != 0; }, testing_support::hangGuard()));
    return *fetched;
  };
  constexpr const char* kPage = "pages/hypertension.html";
  std::vector<std::string> roots;
  std::vector<int> ports;
  for (int start = 0; start < 3; ++start) {
    auto server = net::DemoServer::create();
    ASSERT_TRUE(Demo::start(*server, sandbox.home(), start > 0));
    roots.push_back(server->rootURL());
    ports.push_back(server->port());
    for (const auto& root : roots) EXPECT_EQ(status(root + kPage), 200) << "start " << start << ", " << root;
  }
  EXPECT_NE(roots[0], roots[1]);
  EXPECT_NE(roots[1], roots[2]);
  net::HttpClient::shared().cancelAll();
  endLeads(ports);
}

}  // namespace
