#include "faults/FaultsOracles.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>

#include "Account/AccountKeys.h"
#include "Account/AccountTexts.h"
#include "Tool/KeptSends.h"
#include "base/DurableSteps.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/PropertyList.h"
#include "base/SecureStore.h"
#include "base/Storage.h"
#include "base/Value.h"
#include "explorer/ScreenFaults.h"
#include "faults/StorageTexts.h"
#include "net/Digest.h"
#include "net/ResumeRecord.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/CollectionViewCell.h"
#include "ui/Image.h"
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace fs = std::filesystem;

namespace exploration {

namespace {

// What a screen shows to say that something failed, besides an alert and a brief message.
const std::vector<std::string> kFailureWords = {"失败", "无法", "不足", "异常", "稍后", "重试", "错误"};

std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool isRow(const ui::View& view) {
  return dynamic_cast<const ui::TableViewCell*>(&view) || dynamic_cast<const ui::CollectionViewCell*>(&view);
}

void textsOf(ui::View& view, std::vector<std::string>& texts) {
  if (view.isHidden() || view.alpha() < 0.01) return;
  ui::InspectorLine line;
  view.inspect(line);
  if (line.hasText() && !line.textValue().empty()) texts.push_back(line.textValue());
  const auto children = view.subviews();
  for (const auto& child : children) textsOf(*child, texts);
}

void picturesOf(ui::View& view, std::vector<std::string>& pictures) {
  if (view.isHidden() || view.alpha() < 0.01) return;
  ui::InspectorLine line;
  view.inspect(line);
  for (const auto& picture : line.pictures()) pictures.push_back(picture);
  const auto children = view.subviews();
  for (const auto& child : children) picturesOf(*child, pictures);
}

void rowsOf(ui::View& view, std::vector<std::vector<std::string>>& rows) {
  if (view.isHidden() || view.alpha() < 0.01) return;
  if (isRow(view)) {
    std::vector<std::string> texts;
    textsOf(view, texts);
    if (!texts.empty()) rows.push_back(std::move(texts));
    return;
  }
  const auto children = view.subviews();
  for (const auto& child : children) rowsOf(*child, rows);
}

// The words of a fault for the texts a list lost.
std::string lostWords(const std::vector<std::string>& lost) { return quoted(lost); }

}  // namespace

std::vector<std::vector<std::string>> rowsOfTopScreen() {
  std::vector<std::vector<std::string>> rows;
  if (const auto top = ui::automation::topViewController(); top && top->isViewLoaded()) rowsOf(*top->view(), rows);
  return rows;
}

std::string everythingShown() {
  std::vector<std::string> texts;
  if (auto window = ui::Application::shared().keyWindow()) {
    textsOf(*window, texts);
    picturesOf(*window, texts);
  }
  std::string out;
  for (const auto& text : texts) out += text + "\n";
  return out;
}

std::string quoted(const std::vector<std::string>& texts) {
  constexpr std::size_t kFew = 3;
  std::string out;
  for (std::size_t i = 0; i < texts.size() && i < kFew; ++i) out += (i ? ", \"" : "\"") + texts[i] + "\"";
  if (texts.size() > kFew) out += " and " + std::to_string(texts.size() - kFew) + " more";
  return out;
}

base::Value toValue(const std::vector<std::string>& texts) {
  base::Value out = base::Value::array();
  for (const auto& text : texts) out.push_back(text);
  return out;
}

std::vector<std::string> fromValue(const base::Value& value) {
  std::vector<std::string> out;
  if (value.is_array())
    for (const auto& text : value)
      if (text.is_string()) out.push_back(text.get<std::string>());
  return out;
}

bool saysFailure(std::string_view told) {
  if (lowercased(std::string(told)).find("fail") != std::string::npos) return true;
  return std::any_of(kFailureWords.begin(), kFailureWords.end(),
                     [&](const std::string& word) { return told.find(word) != std::string_view::npos; });
}

std::string logOutQuestionGoOn() {
  using namespace AccountTexts;
  for (const auto& alert : ui::Application::shared().standingAlerts())
    for (const char* question : {kLogoutDiscardsDraftText, kLogoutDiscardsSendsText, kLogoutDiscardsDraftAndSendsText})
      if (alert->message() == question) return kLogoutDiscardsDraftConfirm;
  return {};
}

bool failureShown(const std::vector<std::string>& briefMessages) {
  if (!ui::Application::shared().standingAlerts().empty() || !briefMessages.empty()) return true;
  return saysFailure(everythingShown());
}

bool namesStorage(std::string_view told) {
  return std::any_of(kStorageTexts.begin(), kStorageTexts.end(),
                     [&](std::string_view text) { return told.find(text) != std::string_view::npos; });
}

std::optional<base::storage::WriteFault> storageKindOf(std::string_view told) {
  const auto says = [told](std::string_view words) { return told.find(words) != std::string_view::npos; };
  if (says("空间已满") || says("空间不足")) return base::storage::WriteFault::NoRoom;
  if (says("手机存储无法写入")) return base::storage::WriteFault::Lasting;
  if (says("暂时") && !says("已损坏")) return base::storage::WriteFault::NotNow;
  return std::nullopt;
}

std::optional<ConversationRow> conversationOf(const std::vector<std::string>& row) {
  const auto name = std::find_if(row.rbegin(), row.rend(), [](const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
  });
  if (name == row.rend()) return std::nullopt;
  std::vector<std::string> message;
  for (std::size_t i = 1; i < row.size(); ++i)
    if (row[i] != *name && withoutFigures(row[i]) != "" && withoutFigures(row[i]) != "+") message.push_back(row[i]);
  return ConversationRow{*name, joined(message)};
}

std::vector<std::string> listedTwice(const Look& look) {
  std::vector<std::string> out;
  for (const auto& [list, rows] : look) {
    if (list == kLastMessages) continue;
    std::set<std::string> seen;
    for (const auto& row : rows)
      if (!seen.insert(row).second) out.push_back(list + ": " + row);
  }
  return out;
}

std::vector<std::string> lostBetween(const Look& before, const Look& after, const std::vector<std::string>& written) {
  std::vector<std::string> out;
  for (const auto& [list, rows] : before) {
    const auto found = after.find(list);
    const std::vector<std::string> none;
    const auto& now = found == after.end() ? none : found->second;
    for (const auto& row : rows) {
      if (std::find(now.begin(), now.end(), row) != now.end()) continue;
      if (list == kLastMessages) {
        const std::string name = row.substr(0, row.find(" | "));
        const bool newer = std::any_of(now.begin(), now.end(), [&](const std::string& shown) {
          if (shown.rfind(name + " | ", 0) != 0) return false;
          return std::any_of(written.begin(), written.end(),
                             [&](const std::string& text) { return shown.find(text) != std::string::npos; });
        });
        if (newer) continue;
      }
      out.push_back(list + ": " + row);
    }
  }
  return out;
}

MessagesAfterEnd compareMessages(const std::vector<std::string>& shownBefore, const std::vector<std::string>& rowsAfter) {
  MessagesAfterEnd out;
  std::set<std::string> weighed;
  for (const auto& text : shownBefore) {
    if (text.empty() || !weighed.insert(text).second) continue;
    ++out.compared;
    const auto rows = std::count_if(rowsAfter.begin(), rowsAfter.end(),
                                    [&](const std::string& row) { return row.find(text) != std::string::npos; });
    if (rows == 0) out.lost.push_back(text);
    if (rows > 1) out.twice.push_back(text);
  }
  return out;
}

std::vector<std::string> messageFaults(const MessagesAfterEnd& messages, const std::string& when) {
  std::vector<std::string> out;
  const std::string of = " of " + std::to_string(messages.compared) + " received messages shown before it ";
  if (!messages.lost.empty())
    out.push_back(std::to_string(messages.lost.size()) + of + "are in no row of their chat " + when + ": " +
                  quoted(messages.lost));
  if (!messages.twice.empty())
    out.push_back(std::to_string(messages.twice.size()) + of + "are shown twice in their chat " + when + ": " +
                  quoted(messages.twice));
  return out;
}

std::optional<std::string> notWhole(const std::optional<std::string>& kept, const std::string& served) {
  if (!kept) return std::string("no file");
  if (kept->size() != served.size())
    return std::to_string(kept->size()) + " of " + std::to_string(served.size()) + " bytes";
  if (*kept != served) return std::string("its bytes differ");
  return std::nullopt;
}

std::vector<std::string> storesNotWhole(const fs::path& home) {
  std::vector<std::string> out;
  std::error_code failed;
  std::vector<fs::path> stores;
  for (fs::recursive_directory_iterator it(home, fs::directory_options::skip_permission_denied, failed), end;
       !failed && it != end; it.increment(failed)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    // A database is known by its first bytes, whatever its name.
    char header[16] = {};
    if (FILE* file = std::fopen(it->path().c_str(), "rb")) {
      const auto read = std::fread(header, 1, sizeof header, file);
      std::fclose(file);
      if (read == sizeof header && std::string_view(header, sizeof header) == std::string_view("SQLite format 3\0", 16))
        stores.push_back(it->path());
    }
  }
  std::sort(stores.begin(), stores.end());
  for (const auto& store : stores) {
    const std::string name = store.lexically_relative(home).string();
    sqlite3* connection = nullptr;
    // SQLite's own layer, past the application's: the check reads the file as it lies.
    if (sqlite3_open_v2(store.c_str(), &connection, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK) {
      out.push_back(name + ": " + (connection ? sqlite3_errmsg(connection) : "it does not open"));
      sqlite3_close(connection);
      continue;
    }
    sqlite3_stmt* check = nullptr;
    std::vector<std::string> said;
    int status = sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr);
    while (status == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW)
      said.push_back(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    if (status != SQLITE_OK || said.empty()) said.push_back(sqlite3_errmsg(connection));
    sqlite3_finalize(check);
    sqlite3_close(connection);
    if (said != std::vector<std::string>{"ok"}) out.push_back(name + ": " + joined(said));
  }
  return out;
}

namespace {

// The session's records, by the names they are kept under in Documents.
const std::vector<std::string> kSessionRecords = {std::string(AccountKeys::kUserInfoFile),
                                                  std::string(AccountKeys::kPersonalInfoFile),
                                                  std::string(AccountKeys::kClinicInfoFile)};

// The regular files under `home`, relative to it, links not followed.
std::vector<fs::path> filesUnder(const fs::path& home) {
  std::vector<fs::path> out;
  std::error_code failed;
  for (fs::recursive_directory_iterator it(home, fs::directory_options::skip_permission_denied, failed), end;
       !failed && it != end; it.increment(failed)) {
    std::error_code kind;
    if (it->is_regular_file(kind) && !it->is_symlink(kind)) out.push_back(it->path().lexically_relative(home));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::string> sessionLeft(const fs::path& home, const std::vector<std::string>& secrets,
                                     const std::vector<std::string>& serversFiles) {
  std::vector<std::string> out;
  const fs::path store = fs::path("Library") / "SecureStore";
  for (const auto& file : filesUnder(home)) {
    const std::string name = file.string();
    if (std::any_of(serversFiles.begin(), serversFiles.end(), [&](const std::string& server) {
          return server.ends_with('/') ? name.starts_with(server) : name == server;
        }))
      continue;
    const std::string leaf = file.filename().string();
    if (file.parent_path() == "Documents")
      for (const auto& record : kSessionRecords)
        if (leaf.starts_with(record)) out.push_back(name + ": the session's record");
    if (file.parent_path() == store)
      for (const auto& [entry, secret] : base::SecureStore::secretsSealedIn(home / file))
        if (entry != AccountKeys::kRememberedPassword && std::find(secrets.begin(), secrets.end(), secret) != secrets.end())
          out.push_back(name + ": the secret " + entry + ", sealed");
    const auto bytes = base::files::read(home / file);
    for (const auto& secret : secrets)
      if (bytes && !secret.empty() && bytes->find(secret) != std::string::npos)
        out.push_back(name + ": a secret in clear");
  }
  return out;
}

std::map<std::string, std::string> sessionHeld(const fs::path& home) {
  std::map<std::string, std::string> out;
  for (const auto& record : kSessionRecords) {
    const fs::path file = fs::path("Documents") / record;
    std::error_code failed;
    if (!fs::is_regular_file(home / file, failed)) continue;
    const auto bytes = base::files::read(home / file);
    out[file.string()] = bytes ? net::sha256Hex(*bytes) : "unreadable";
  }
  const fs::path store = fs::path("Library") / "SecureStore" / "store.json";
  for (const auto& [entry, secret] : base::SecureStore::secretsSealedIn(home / store))
    if (entry != AccountKeys::kRememberedPassword) out[store.string() + ": the secret " + entry] = "sealed";
  return out;
}

std::vector<std::string> sessionInPart(const std::map<std::string, std::string>& before,
                                       const std::map<std::string, std::string>& after) {
  std::vector<std::string> out;
  for (const auto& [name, held] : before) {
    const auto found = after.find(name);
    if (found == after.end()) out.push_back(name + ", which is not there");
    else if (found->second != held) out.push_back(name + ", which holds other bytes");
  }
  return out;
}

namespace {

// The picture of a chat's resend control beside a message that failed.
constexpr std::string_view kResendPicture = "messageSendFail";

// Whether the view shows on the screen: neither it nor any view holding it hidden.
bool showing(const ui::View& view) {
  for (const ui::View* at = &view; at; at = at->superview().get())
    if (at->isHidden() || at->alpha() < 0.01) return false;
  return true;
}

void gatherSends(const ui::View& view, SendsShown& out) {
  if (const auto* spinner = dynamic_cast<const ui::ActivityIndicatorView*>(&view);
      spinner && spinner->isAnimating() && showing(view))
    ++out.spinning;
  if (const auto* button = dynamic_cast<const ui::Button*>(&view); button && showing(view))
    if (const auto picture = button->currentBackgroundImage(); picture && picture->name().starts_with(kResendPicture))
      ++out.resend;
  for (const auto& child : view.subviews()) gatherSends(*child, out);
}

// The rows of `query` on the store `file` (opened read-only, past the application's layer), each
// as its columns' texts; nothing for a store that is not there or has no such table.
std::vector<std::vector<std::string>> rowsOf(const fs::path& file, const std::string& query) {
  std::vector<std::vector<std::string>> out;
  std::error_code missing;
  if (!fs::is_regular_file(file, missing)) return out;
  sqlite3* connection = nullptr;
  if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, query.c_str(), -1, &statement, nullptr) == SQLITE_OK)
      while (sqlite3_step(statement) == SQLITE_ROW) {
        auto& row = out.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
          const auto* text = sqlite3_column_text(statement, column);
          row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
      }
    sqlite3_finalize(statement);
  }
  sqlite3_close(connection);
  return out;
}

// The chat stores of the home, one per account.
std::vector<fs::path> chatStores(const fs::path& home) {
  std::vector<fs::path> out;
  std::error_code failed;
  for (fs::directory_iterator it(home / "Library" / "IM", failed), end; !failed && it != end; it.increment(failed))
    out.push_back(it->path() / "im.sqlite");
  std::sort(out.begin(), out.end());
  return out;
}

// The download stores of the home, each with its table: the guides' and the literature's.
constexpr std::array kDownloadStores = {std::pair{"downloadfile.sqlite", "downloadFile"},
                                        std::pair{"articledownloadfile.sqlite", "articledownloadfile"}};
// Where both keep their files, by the file's name.
const fs::path kDownloadFolder = fs::path("Library") / "Caches" / "BreakpointContinuingly";
// A download's record says it is whole (its `state`), and a chat body that its file is there.
constexpr int kDownloadDone = 2;
constexpr int kBodyFileThere = 1;

// Why the file a record names (`stored`: relative to the home, or a path) is not what the record
// says it holds (`length` bytes, when known); nothing when it is.
std::optional<std::string> namedFileMissing(const fs::path& home, const std::string& stored, std::int64_t length) {
  const fs::path file = fs::path(stored).is_absolute() ? fs::path(stored) : home / stored;
  std::error_code failed;
  const auto size = fs::file_size(file, failed);
  if (failed) return std::string("which is not there");
  if (length > 0 && size != static_cast<std::uintmax_t>(length))
    return "which holds " + std::to_string(size) + " of its " + std::to_string(length) + " bytes";
  return std::nullopt;
}

}  // namespace

std::vector<std::string> recordsNamingMissingFiles(const fs::path& home) {
  std::vector<std::string> out;
  for (const auto& store : chatStores(home)) {
    const std::string name = store.lexically_relative(home).string();
    for (const auto& row : rowsOf(store, "SELECT id, bodies FROM messages ORDER BY id")) {
      const base::Value bodies = base::parseJson(row.at(1));
      if (!bodies.is_array()) continue;
      for (const auto& body : bodies) {
        for (const auto& [status, path, length] : {std::tuple{"attachmentStatus", "localPath", "fileLength"},
                                                   std::tuple{"thumbnailStatus", "thumbnailLocalPath", ""}}) {
          const std::string named = base::stringMember(body, path);
          if (named.empty() || base::intValue(base::member(body, status)) != kBodyFileThere) continue;
          const auto why = namedFileMissing(home, named, *length ? base::intValue(base::member(body, length)) : 0);
          if (why) out.push_back(name + ": the message " + row.at(0) + " names " + named + ", " + *why);
        }
      }
    }
  }
  for (const auto& [file, table] : kDownloadStores) {
    const fs::path store = home / "Documents" / file;
    const std::string name = store.lexically_relative(home).string();
    for (const auto& row : rowsOf(store, "SELECT title, filePath FROM " + std::string(table) +
                                             " WHERE state = " + std::to_string(kDownloadDone) + " ORDER BY rowid")) {
      // A record names its file by its name in the download folder, wherever the home was.
      const fs::path named = kDownloadFolder / fs::path(row.at(1)).filename();
      if (const auto why = namedFileMissing(home, named.string(), 0))
        out.push_back(name + ": the download of \"" + row.at(0) + "\", done, names " + named.string() + ", " + *why);
      else if (!net::ResumeRecord::vouchesWhole(home / named))
        out.push_back(name + ": the download of \"" + row.at(0) + "\", done, names " + named.string() +
                      ", which its record does not vouch whole");
    }
  }
  return out;
}

SendsShown sendsShown() {
  SendsShown out;
  if (const auto window = ui::Application::shared().keyWindow()) gatherSends(*window, out);
  return out;
}

std::vector<std::string> underWayLeft(const fs::path& home) {
  std::vector<std::string> out;
  std::error_code failed;
  for (const auto& store : chatStores(home))
    for (const auto& row : rowsOf(store, "SELECT id FROM messages WHERE delivery = 1 ORDER BY id"))
      out.push_back(store.lexically_relative(home).string() + ": the message " + row.at(0) + " still being sent");
  for (const auto& [file, table] : kDownloadStores) {
    const fs::path store = home / "Documents" / file;
    for (const auto& row : rowsOf(store, "SELECT title FROM " + std::string(table) + " WHERE state = 1"))
      out.push_back(store.lexically_relative(home).string() + ": the download of \"" + row.at(0) + "\" still running");
  }
  for (const auto mark : {AccountKeys::kSessionEndingFile, AccountKeys::kUnaskedSessionEndingFile}) {
    const fs::path ending = home / "Library" / std::string(mark);
    if (fs::exists(ending, failed)) out.push_back(ending.lexically_relative(home).string() + ": a session's end still begun");
  }
  return out;
}

std::vector<std::string> writtenAfterTheEnd(const fs::path& home, fs::file_time_type ended) {
  std::vector<std::string> out;
  for (const auto& file : filesUnder(home)) {
    const std::string leaf = file.filename().string();
    const bool record = file.parent_path() == "Documents" &&
                        std::any_of(kSessionRecords.begin(), kSessionRecords.end(),
                                    [&](const std::string& name) { return leaf.starts_with(name); });
    const bool chats = file.string().starts_with((fs::path("Library") / "IM").string() + "/");
    const bool replies = file.string().starts_with((fs::path("Library") / "Caches" / "URLCache").string() + "/");
    std::error_code failed;
    const auto written = fs::last_write_time(home / file, failed);
    if ((record || chats || replies) && !failed && written > ended) out.push_back(file.string());
  }
  return out;
}

std::optional<std::string> sentMarkIn(const fs::path& home) {
  const auto bytes = base::files::read(home / "Documents" / "bb.sent.plist");
  const std::optional<base::Value> mark = bytes ? base::propertyListFromBytes(*bytes) : std::nullopt;
  if (!mark) return std::nullopt;
  const base::Value& text = base::member(*mark, "text");
  if (!text.is_string()) return std::nullopt;
  return text.get<std::string>();
}

std::vector<KeptSend> sendsKeptIn(const fs::path& home) {
  std::vector<KeptSend> out;
  std::error_code failed;
  const fs::path documents = home / "Documents";
  const fs::path folder = documents / KeptSends::kFolder;
  for (fs::recursive_directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
    if (!it->is_regular_file(failed) || base::files::temporaryStem(it->path().filename().string())) continue;
    const auto bytes = base::files::read(it->path());
    const std::optional<base::Value> root = bytes ? base::propertyListFromBytes(*bytes) : std::nullopt;
    const base::Value& key = root ? base::member(*root, "key") : base::Value();
    // Read as the application reads it: a file of another key is no send of this one.
    const auto send = key.is_string() ? KeptSends::sendFrom(*bytes, key.get<std::string>()) : std::nullopt;
    if (!send || KeptSends::fileNameOf(key.get<std::string>()) != it->path().lexically_relative(documents).string())
      continue;
    out.push_back({it->path().lexically_relative(home).string(), send->text, send->stage == KeptSends::Stage::Out});
  }
  std::sort(out.begin(), out.end(), [](const KeptSend& a, const KeptSend& b) { return a.file < b.file; });
  return out;
}

std::vector<std::string> sendsLost(const std::vector<KeptSend>& kept, const std::vector<std::string>& found) {
  std::vector<std::string> out;
  for (const auto& send : kept)
    if (std::find(found.begin(), found.end(), send.text) == found.end())
      out.push_back("\"" + send.text + "\" (" + send.file + ")");
  return out;
}

std::vector<std::string> sentTwice(const std::vector<SendHeld>& sends) {
  std::vector<std::string> out;
  for (const auto& send : sends)
    if (const int made = std::max(send.afterRun, send.afterStart) - send.before; made > 1)
      out.push_back("\"" + send.text + "\" (" + send.kind + ") " + std::to_string(made) + " times");
  return out;
}

std::vector<std::string> temporariesLeft(const fs::path& home, long living) {
  std::vector<std::string> out;
  const std::string own = base::files::temporaryName("", living, 0);
  const std::string ownPrefix = own.substr(0, own.rfind('.') + 1);
  for (const auto& file : filesUnder(home)) {
    const std::string leaf = file.filename().string();
    const auto stem = base::files::temporaryStem(leaf);
    if (stem && leaf.compare(stem->size(), ownPrefix.size(), ownPrefix) != 0) out.push_back(file.string());
  }
  return out;
}

namespace {

// A kind of the storage's words, for a fault's text.
const char* kindWords(base::storage::WriteFault kind) {
  switch (kind) {
    case base::storage::WriteFault::NoRoom:
      return "a full storage";
    case base::storage::WriteFault::Lasting:
      return "a storage that takes no write";
    case base::storage::WriteFault::NotNow:
      break;
  }
  return "a fault that may pass";
}

}  // namespace

std::vector<std::string> writeFaults(const WriteOutcome& outcome) {
  std::vector<std::string> out;
  for (const auto& store : outcome.storesNotWhole) out.push_back("a store is not whole after it: " + store);
  if (!outcome.ranBadly.empty()) out.push_back("the run " + outcome.ranBadly);
  if (!outcome.startedBadly.empty()) out.push_back("the next start " + outcome.startedBadly);
  const std::string error = base::durable::nameOfError(outcome.error);
  const bool interrupted = outcome.error == EINTR;
  const auto toldStorage = [](const std::vector<std::string>& told) {
    return std::any_of(told.begin(), told.end(), [](const std::string& text) { return namesStorage(text); });
  };
  // A write of the server's disk fails on the server: the doctor hears the server's words for it.
  for (const auto& told : outcome.serversDisk ? std::vector<std::string>{} : outcome.told) {
    if (interrupted && (saysFailure(told) || namesStorage(told)))
      out.push_back("an interrupted write, which is written again, was told as a failure: \"" + told + "\"");
    else if (!interrupted && outcome.error != 0 && tellsOfNetworkFailure(told))
      out.push_back("a write failed on the phone (" + error + ") was told as a network failure: \"" + told + "\"");
    else if (!interrupted && outcome.error != 0 && saysFailure(told) && !namesStorage(told))
      out.push_back("a write failed on the phone (" + error + ") was told in words that name no storage: \"" + told + "\"");
    else if (const auto kind = storageKindOf(told);
             !interrupted && outcome.error != 0 && namesStorage(told) && kind &&
             *kind != base::storage::writeFaultOf(outcome.error))
      out.push_back("a write failed on the phone (" + error + ") was told in the words of " + kindWords(*kind) +
                    ": \"" + told + "\"");
  }
  if (!outcome.logInWentThrough && (interrupted || outcome.told.empty()))
    out.push_back("the doctor's log-in did not go through" +
                  std::string(interrupted ? " for an interrupted write" : ", with no word"));
  if (!outcome.typedLost.empty())
    out.push_back("what the doctor typed is lost at the next start: " + lostWords(outcome.typedLost));
  if (!outcome.shownLost.empty())
    out.push_back("what the doctor was shown is lost at the next start: " + lostWords(outcome.shownLost));
  const bool keptTold = !interrupted && outcome.error != 0 && toldStorage(outcome.told);
  if (!outcome.keptLost.empty() && !keptTold)
    out.push_back("a change the doctor made is lost at the next start with no word that names storage: " +
                  lostWords(outcome.keptLost));
  if (!outcome.typedLeftShown.empty() && !keptTold)
    out.push_back("what the doctor typed is lost at the next start: " + lostWords(outcome.typedLeftShown) +
                  ", left before him with no word that names storage");
  if (outcome.loggedInBefore && outcome.loggedOutAfter && !keptTold && (interrupted || outcome.toldAtStart.empty()))
    out.push_back("the next start asks the doctor to log in again with no word");
  else if (outcome.signedOutByHisChange && !keptTold)
    out.push_back("a change of his own account signs the doctor out at the next start" +
                  (outcome.toldAtStart.empty() ? std::string() : ", which says " + quoted(outcome.toldAtStart)));
  for (const auto& left : outcome.sessionLeft) out.push_back("the ended session is still in the home: " + left);
  for (const auto& left : outcome.temporariesLeft)
    out.push_back("a temporary a dead process left stands after the next start: " + left);
  if (outcome.logOutSilent) out.push_back("the log-out left the doctor signed in with no word");
  for (const auto& left : outcome.underWayLeft) out.push_back("a record says under way after the next start: " + left);
  if (outcome.stillSending > 0)
    out.push_back("a message the walk sent still shows it is being sent after the next start (" +
                  std::to_string(outcome.stillSending) + "), neither delivered nor failed with its resend control");
  for (const auto& file : outcome.writtenAfterEnd)
    out.push_back("a file of the ended session was written after its end: " + file);
  for (const auto& record : outcome.namingMissing)
    out.push_back("a record names a file that is not there whole after the next start: " + record);
  if ((outcome.logOutShownDone || outcome.sessionEndBegun) && !outcome.loggedOutAfter)
    out.push_back(std::string("the next start signed the doctor in again after ") +
                  (outcome.logOutShownDone ? "his log-out was shown done" : "his session's end was begun (its mark stood)"));
  // Signed in, the doctor is in the session as it stood before its end began, all of it.
  if (!outcome.loggedOutAfter && !outcome.sessionInPart.empty())
    out.push_back("a session comes back in part after its end began: the next start signed the doctor in without " +
                  joined(outcome.sessionInPart, "; "));
  if (!outcome.sentLost.empty())
    out.push_back("what the doctor sent is lost: " + joined(outcome.sentLost, ", ") +
                  ", neither held by the service as that very send nor offered at the next start");
  if (!outcome.sentTwice.empty())
    out.push_back("what the doctor sent went twice without his yes: the service holds " +
                  joined(outcome.sentTwice, ", "));
  if (outcome.signedInAsTheAccountBefore)
    out.push_back("the phone signed in as the doctor after another account signed in over a change of his that waited");
  if (!outcome.typedOfferedToAnother.empty())
    out.push_back("what the doctor typed is offered to another account: " + quoted(outcome.typedOfferedToAnother));
  return out;
}

}  // namespace exploration
