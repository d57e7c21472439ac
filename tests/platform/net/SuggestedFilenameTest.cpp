/*
 * Checks which file name is suggested for a download, from the Content-Disposition header or else
 * from the address. The first test calls the naming function with a table of headers and
 * addresses; the second runs a real download against the fake server and reads the name before and
 * after.
 */
#include "net/SuggestedFilename.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/Files.h"
#include "support/HangGuard.h"
#include "base/RunLoop.h"
#include "net/Download.h"
#include "net/HttpClient.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"

namespace {

using testing_support::FakeReply;

// One header and address with the name they should give; an empty expectation means that neither
// offers a name.
struct Case {
  const char* disposition;
  const char* url;
  const char* expected;
};

TEST(SuggestedFilename, TheHeaderNamesTheFileElseTheAddressesLastPiece) {
  // An extended filename* wins over a plain filename, and its percent escapes are read as UTF-8.
  // From an address, the query and fragment are dropped and the last piece is decoded after the
  // split, so %2Fetc%2Fx gives /etc/x and not x.
  const Case cases[] = {
      {"attachment; filename=\"guide.pdf\"", "http://h/app/1.0/shouce/index.interface.php?c=download", "guide.pdf"},
      {"attachment; filename=guide.pdf", "http://h/x/y.bin", "guide.pdf"},
      {"attachment; FILENAME=\"a;b.pdf\"", "http://h/x", "a;b.pdf"},
      {"attachment; filename=\"plain.pdf\"; filename*=UTF-8''%E6%8C%87%E5%8D%97.pdf", "http://h/x", "指南.pdf"},
      {"attachment; filename=\"say \\\"hi\\\".pdf\"", "http://h/x", "say \"hi\".pdf"},
      {"", "http://h/files/%E6%8C%87%E5%8D%97%20v2.pdf?token=1#top", "指南 v2.pdf"},
      {"inline", "http://h/files/report.pdf", "report.pdf"},
      {"", "http://h/", ""},
      {"", "http://h", ""},
      {"attachment; filename=\"\"", "http://h/dir/", ""},
      // Names the server gives are handed on as they are; refusing them is the writer's part.
      {"attachment; filename=\"../x.pdf\"", "http://h/x", "../x.pdf"},
      {"", "http://h/a/%2Fetc%2Fx", "/etc/x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(net::suggestedFilename(c.disposition, c.url), c.expected) << c.disposition << " | " << c.url;
}

TEST(SuggestedFilename, ADownloadKnowsTheNameOnceTheAnswerCame) {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  FakeReply reply = FakeReply::text("%PDF-1.4 tiny", "application/pdf");
  reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"named.pdf\"");
  server.on("get.php", reply);
  bool done = false;
  net::Download::Callbacks callbacks;
  // Set on failure as well, so it is the name checked at the end that shows the answer came.
  callbacks.completion = [&](const std::optional<net::Error>&) { done = true; };
  auto download = net::Download::create(server.url("get.php"), sandbox.home() / "tmp" / "file", callbacks, 5);
  EXPECT_EQ(download->suggestedFilename(), "");
  download->start();
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return done; }, testing_support::hangGuard()));
  EXPECT_EQ(download->suggestedFilename(), "named.pdf");
  // There is no fixture here to reset the shared client, so the test does it itself.
  net::HttpClient::shared().cancelAll();
}

}  // namespace
