#pragma once
// A downloaded guide as the application keeps it in a home (its record in "downloadfile.sqlite",
// its PDF and the resume record beside it), downloaded through the demo, read bare, and copied
// under other guide ids and titles into the same home: what the benchmarks of the downloaded
// guides run on. Copy i is the
// guide with id 100000 + i, titled with the guide's title, a space and i; its record follows the
// records before it, so the lists show the copies in their order.

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "AppLaunches.h"

namespace bench {

struct StoredGuide {
  std::string fileUrl, filePath, title, userid;
  double progree = 0;
  int state = 0;
  std::string id;      // the guide's id in its address and file name
  std::string pdf;     // the file's bytes
  std::string resume;  // the resume record beside it, as stored
};

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a file owner-only, as the application's files are.
inline bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return false;
  }
  return ::chmod(path.c_str(), 0600) == 0;
}

inline std::filesystem::path guideFolder(const std::filesystem::path& home) {
  return home / "Library" / "Caches" / "BreakpointContinuingly";
}
inline std::filesystem::path resumeRecordOf(const std::filesystem::path& file) {
  return file.parent_path() / ("." + file.filename().string() + ".resume");
}

// The one record of the home's store, with its files; none when there is not exactly one
// finished record with its PDF and resume record.
inline std::optional<StoredGuide> readStoredGuide(const std::filesystem::path& home) {
  StoredGuide guide;
  sqlite3* db = nullptr;
  const auto store = home / "Documents" / "downloadfile.sqlite";
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, "select fileUrl, filePath, progree, state, title, userid from downloadFile", -1, &row,
                     nullptr);
  int rows = 0;
  while (row && sqlite3_step(row) == SQLITE_ROW) {
    auto text = [&](int column) {
      const auto* value = sqlite3_column_text(row, column);
      return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    guide.fileUrl = text(0);
    guide.filePath = text(1);
    guide.progree = sqlite3_column_double(row, 2);
    guide.state = sqlite3_column_int(row, 3);
    guide.title = text(4);
    guide.userid = text(5);
    ++rows;
  }
  sqlite3_finalize(row);
  sqlite3_close(db);
  const std::string name = std::filesystem::path(guide.filePath).filename().string();
  const auto amp = name.find('&');
  if (rows != 1 || guide.state != 2 || !name.starts_with("id=") || amp == std::string::npos) return std::nullopt;
  guide.id = name.substr(3, amp - 3);
  guide.pdf = readFile(guide.filePath);
  guide.resume = readFile(resumeRecordOf(guide.filePath));
  if (guide.pdf.empty() || guide.resume.empty()) return std::nullopt;
  return guide;
}

inline void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Adds copies 1 to count - 1 of `guide` to the home's store and folder, in one transaction.
inline bool addCopies(const std::filesystem::path& home, const StoredGuide& guide, int count) {
  sqlite3* db = nullptr;
  const auto store = home / "Documents" / "downloadfile.sqlite";
  if (sqlite3_open(store.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  bool ok = sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)",
                     -1, &insert, nullptr);
  const std::string name = std::filesystem::path(guide.filePath).filename().string();
  for (int i = 1; ok && i < count; ++i) {
    const std::string id = "id=" + std::to_string(100000 + i) + "&";
    std::string url = guide.fileUrl, copy = name;
    replaceAll(url, "id=" + guide.id + "&", id);
    replaceAll(copy, "id=" + guide.id + "&", id);
    const auto file = guideFolder(home) / copy;
    const std::string path = file.string(), title = guide.title + " " + std::to_string(i);
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, url.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, path.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 3, guide.progree);
    sqlite3_bind_int(insert, 4, guide.state);
    sqlite3_bind_text(insert, 5, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 6, guide.userid.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(insert) == SQLITE_DONE && writeFile(file, guide.pdf) && writeFile(resumeRecordOf(file), guide.resume);
  }
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Runs the demo once on `home`: log in, download the first guide, back out, quit. The guide as
// the app stored it.
inline std::optional<StoredGuide> downloadOneGuide(const std::string& app, const std::filesystem::path& home,
                                                   const std::filesystem::path& scratch) {
  const std::string walk =
      "page 3\ntap 进入Calyra >>\nfield 0 13800000000\nfield 1 demo1234\ntap 登录\nwait 1\ntap 临床指南\nwait 1\n"
      "tap 中国高血压防治指南\nwait 1\ntap 下载\nwait 2\nback\nback\nquit\n";
  if (!launch(app, home, walk, scratch).ok) return std::nullopt;
  return readStoredGuide(home);
}

// A copy of the template home holding `count` guides: the downloaded one and its copies, each
// with its record (in rowid order), its PDF and its resume record.
inline bool makeHome(const std::filesystem::path& from, const StoredGuide& guide, int count,
                     const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  fs::remove_all(home);
  std::error_code failed;
  fs::copy(from, home, fs::copy_options::recursive, failed);
  if (failed) return false;
  const fs::path file = guideFolder(home) / fs::path(guide.filePath).filename();
  sqlite3* db = nullptr;
  const fs::path store = home / "Documents" / "downloadfile.sqlite";
  if (sqlite3_open(store.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_stmt* statement = nullptr;
  // The record names this home's file, as the app writes it on the home it runs on.
  sqlite3_prepare_v2(db, count ? "update downloadFile set filePath = ?" : "delete from downloadFile", -1, &statement,
                     nullptr);
  if (count) sqlite3_bind_text(statement, 1, file.c_str(), -1, SQLITE_TRANSIENT);
  const bool ok = statement && sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  if (count == 0) {
    fs::remove(file);
    fs::remove(resumeRecordOf(file));
  }
  StoredGuide copied = guide;
  copied.filePath = file.string();
  return ok && addCopies(home, copied, count);
}

}  // namespace bench
