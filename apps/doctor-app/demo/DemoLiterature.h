#pragma once
// The literature search of the embedded demo server ("index.interface.php?" with `a`
// "literature", `m` "zpSearch"), from the records of literature/records.json in the demo
// folder, read afresh for each request:
// - the text sent under a field key is looked for in that field of each record: `search` in
//   any field, `Title`, `KeyWords`, `Creator`, `Source`, `Organization`, `CLCNumber`, `cn` in
//   their own, `CreatorFirst` in the first of the record's authors (split at ";");
// - `DBID`, when sent, keeps the records of that collection; `start` and `end`, when not
//   empty, the records of those years;
// - `type` sorts: "date" newest first, "CitedCount" most cited first, anything else
//   ("relevance") in the file's order;
// - `startIndex` (from 1) and `pageSize` (at most 100) cut the page.
// The reply holds `Total` (all matches), `Records` and `code` 0. No state is kept.

#include <filesystem>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}

class DemoLiterature {
 public:
  static constexpr const char* kSearchRoute = "index.interface.php?a=literature&m=zpSearch";
  static constexpr const char* kRecordsFile = "literature/records.json";
  static constexpr int kLargestPage = 100;

  explicit DemoLiterature(const std::filesystem::path& folder);

  static void install(net::DemoServer& server);

  // Runs on the server's threads.
  base::Value searchReply(const net::form::Pairs& parameters) const;

 private:
  std::filesystem::path file_;
};
