#include "Literature/RecordDownloader.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>
#include <utility>

#include "Literature/BlobDownloader.h"
#include "Literature/GuideTitle.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/StoreNotice.h"
#include "References/ReferencesScreens.h"
#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "net/FormEncoding.h"
#include "net/ResumeRecord.h"

RecordDownloader::RecordDownloader() : DownloadRecordStore(statements()) {}

std::shared_ptr<RecordDownloader> RecordDownloader::create() {
  return std::shared_ptr<RecordDownloader>(new RecordDownloader());
}

std::shared_ptr<db::Database> RecordDownloader::createDownFieldDb() {
  return DownloadRecordStore::createDownFieldDb(statements(), LiteratureScreens::downloadFolder(), relistFolder,
                                                filesHold)
      .database;
}

namespace {

// The guide and the doctor a guide's file is named after ("id=<guide>&userid=<doctor>.pdf", each
// escaped as in its address); nothing for another name.
std::optional<std::pair<std::string, std::string>> guideAndDoctorOf(std::string_view name) {
  constexpr std::string_view kDoctor = "&userid=";
  if (!name.starts_with("id=") || !name.ends_with(".pdf")) return std::nullopt;
  const std::string_view middle = name.substr(3, name.size() - 7);
  const std::size_t at = middle.rfind(kDoctor);
  if (at == std::string_view::npos || at == 0 || at + kDoctor.size() == middle.size()) return std::nullopt;
  return std::pair{net::form::unescape(middle.substr(0, at)), net::form::unescape(middle.substr(at + kDoctor.size()))};
}

// When this process began, as the file clock tells: what was written before, a dead one wrote.
const std::filesystem::file_time_type kThisProcess = std::filesystem::file_time_type::clock::now();

// The guide's document that `name` stands beside as its title (".NAME.title") or its resume
// record (".NAME.resume"); nothing for another name.
std::optional<std::string> besideDocument(std::string_view name) {
  for (const std::string_view kind : {".title", ".resume"})
    if (name.size() > kind.size() + 1 && name.starts_with('.') && name.ends_with(kind))
      return std::string(name.substr(1, name.size() - 1 - kind.size()));
  return std::nullopt;
}

// The guides' documents the names of the folder belong to: what stands beside a document is
// named after it (".NAME.resume", ".NAME.title"), and so are the temporaries "…#tmp.PID.N" of
// each (no name from outside holds "#").
std::set<std::string> documentsOf(const std::set<std::string>& names) {
  std::set<std::string> documents;
  for (const auto& name : names) {
    std::string_view document = std::string_view(name).substr(0, name.find('#'));
    for (const std::string_view beside : {".resume", ".title"})
      if (document.starts_with('.') && document.ends_with(beside))
        document = document.substr(1, document.size() - 1 - beside.size());
    documents.emplace(document);
  }
  return documents;
}

}  // namespace

bool RecordDownloader::relistFolder(db::Database& database, const std::set<std::string>* names) {
  // The files the records name, by doctor ("doctor\0file"): the table read once and the folder
  // once, matched by name, however many guides they hold; the literature host read once. Given
  // names, only the records of their documents and what stands of them in the folder.
  const std::string host = BlobDownloader::literatureHost();
  const std::string table(statements().table);
  std::unordered_set<std::string> recorded;
  struct Done {
    std::int64_t record;
    std::string file;
    std::optional<std::string> fetchedInto;
  };
  std::vector<Done> done;
  const std::string select = "select rowid as record, fileUrl, filePath, userid, state from " + table;
  const auto take = [&](db::Rows records) {
    while (records.next()) {
      const std::string doctor = records.text("userid") + '\0';
      std::string file = records.text("filePath");
      auto fetchedInto = BlobDownloader::fileNameOf(records.text("fileUrl"), host);
      recorded.insert(doctor + std::filesystem::path(file).filename().string());
      if (fetchedInto) recorded.insert(doctor + *fetchedInto);
      if (records.integer("state") == static_cast<int>(ClinicGuideModel::Done))
        done.push_back({records.integer("record"), std::move(file), std::move(fetchedInto)});
    }
    return records.ok();
  };
  std::vector<std::string> documents;
  if (names) {
    for (const auto& document : documentsOf(*names)) {
      const auto guide = guideAndDoctorOf(document);
      if (!guide) continue;
      documents.push_back(document);
      // The records this home writes name the document by its path in the download folder and
      // by the guide's address: each found through its index.
      const auto address = ReferencesScreens::guideDownloadAddress(guide->first, guide->second);
      if (!take(database.query(select + " where filePath = ? OR filePath = ? OR fileUrl = ?",
                               (LiteratureScreens::downloadFolder() / document).string(), document, address)))
        return false;
    }
  } else if (!take(database.query(select))) {
    return false;
  }
  // The records the pass adds or changes take effect together, each statement prepared once.
  std::optional<db::Transaction> together;
  bool written = true;
  std::unordered_set<std::string> files;
  // What stands beside a guide's document (its title, its resume record), and whose.
  std::vector<std::pair<std::filesystem::path, std::string>> beside;
  std::error_code listing;
  std::vector<std::filesystem::directory_entry> entries;
  if (names) {
    // What stands of each document noted: itself, its title and its resume record.
    for (const auto& document : documents)
      for (const auto& name : {document, "." + document + ".title", "." + document + ".resume"}) {
        std::error_code missing;
        std::filesystem::directory_entry entry(LiteratureScreens::downloadFolder() / name, missing);
        if (!missing && entry.exists(missing)) entries.push_back(std::move(entry));
      }
  } else {
    for (const auto& entry : std::filesystem::directory_iterator(LiteratureScreens::downloadFolder(), listing))
      entries.push_back(entry);
  }
  for (const auto& entry : entries) {
    // A guide's file is named "id=<guide>&userid=<doctor>.pdf" after its address.
    const std::string name = entry.path().filename().string();
    std::error_code failed;
    if (entry.is_symlink(failed) || !entry.is_regular_file(failed)) continue;
    files.insert(name);
    if (const auto document = besideDocument(name)) {
      beside.emplace_back(entry.path(), *document);
      continue;
    }
    const auto guide = guideAndDoctorOf(name);
    // A guide recorded already keeps its record, whatever address it was fetched from: told by
    // its name alone, before anything else of it is asked.
    if (!guide || recorded.contains(guide->second + '\0' + name)) continue;
    const std::string& pid = guide->second;
    const std::string address = ReferencesScreens::guideDownloadAddress(guide->first, pid);
    // Only a name that the guide's own address gives back is that guide's; a file is a whole
    // guide only on the word of its download's record, whatever end marker an earlier revision
    // of it left in its last kilobyte: one without a record is a partial one, resumed or fetched
    // again.
    if (BlobDownloader::fileNameOf(address, host) != name || !BlobDownloader::isWholePdf(entry.path()) ||
        !net::ResumeRecord::vouchesWhole(entry.path()))
      continue;
    if (!together) together.emplace(database);
    // The title kept beside the file; a file of an older start kept none, and is named by its
    // file until the server's list names it.
    written = database.execute(std::string(statements().insert), address, entry.path().string(), 1.0,
                               static_cast<int>(ClinicGuideModel::Done),
                               GuideTitle::read(entry.path()).value_or(name), pid) &&
              written;
  }
  // A guide whose document went (removed by another hand) is no longer done: it may be fetched
  // again, from nothing. Told only by a whole listing.
  for (const auto& record : listing ? std::vector<Done>() : done) {
    const std::string name = std::filesystem::path(record.file).filename().string();
    if (files.contains(name) || (record.fetchedInto && files.contains(*record.fetchedInto)) ||
        base::files::standsAsFile(fileOf(record.file)))
      continue;
    if (!together) together.emplace(database);
    written = database.execute("update " + table + " set state = ?, progree = 0 where rowid = ?",
                               static_cast<int>(ClinicGuideModel::Idle), record.record) &&
              written;
  }
  // A download ended after it kept its title or resume record and before its first byte and its
  // record leaves them beside nothing: they go, so no later start lists them again. Told only by a
  // whole listing, never of a document that stands or that a record names, and only when an
  // earlier process kept them: a download of this one keeps its title before its record.
  for (const auto& [path, document] : listing ? decltype(beside)() : beside) {
    const auto guide = guideAndDoctorOf(document);
    if (!guide || files.contains(document) || recorded.contains(guide->second + '\0' + document)) continue;
    // The names noted are an ended process's; in a whole listing, what this one wrote may be a
    // download of its own under way.
    std::error_code unstamped;
    if (const auto written = std::filesystem::last_write_time(path, unstamped);
        !names && (unstamped || written >= kThisProcess))
      continue;
    if (base::files::removeFileInHome(path)) base::logInfo() << "downloads: removed " << path.filename().string()
                                                            << ", kept for a download that never began";
  }
  const bool committed = !together || together->commit();
  return !listing && written && committed;
}

bool RecordDownloader::filesHold(db::Database& database, const std::set<std::string>& names) {
  const std::string host = BlobDownloader::literatureHost();
  for (const auto& document : documentsOf(names)) {
    const auto guide = guideAndDoctorOf(document);
    // Not a guide's document: no record of this store names it.
    if (!guide) continue;
    const std::filesystem::path file = LiteratureScreens::downloadFolder() / document;
    const std::string address = ReferencesScreens::guideDownloadAddress(guide->first, guide->second);
    if (BlobDownloader::fileNameOf(address, host) != document) continue;
    const auto records = recordsOf(database, statements().table, address, guide->second);
    if (!records) return false;
    std::error_code failed;
    const auto status = std::filesystem::symlink_status(file, failed);
    if (std::filesystem::is_regular_file(status)) {
      // A whole guide is recorded; a part of one needs no record.
      if (records->empty() && BlobDownloader::isWholePdf(file) && net::ResumeRecord::vouchesWhole(file)) return false;
      continue;
    }
    // A title or resume record beside no document and no record is what a download ended before
    // its record left: the next launch lists the folder again, which removes it.
    if (records->empty() && (base::files::standsAsFile(GuideTitle::pathOf(file)) ||
                             base::files::standsAsFile(net::ResumeRecord::pathOf(file))))
      return false;
    // A guide whose document is not there is not recorded done.
    for (const std::int64_t record : *records) {
      auto state = database.query("select state from " + std::string(statements().table) + " where rowid = ?", record);
      if (!state.ok() || (state.next() && state.integer("state") == static_cast<int>(ClinicGuideModel::Done)))
        return false;
    }
  }
  return true;
}

void RecordDownloader::downloadBegins(const std::string& filePath) {
  changeBegins(statements().file, {std::filesystem::path(filePath).filename().string()});
}

void RecordDownloader::downloadEnds(const std::string& filePath) {
  changeEnds(statements().file, {std::filesystem::path(filePath).filename().string()});
}

void RecordDownloader::keepTitle(const std::string& filePath, const std::string& title) {
  const std::filesystem::path file(filePath);
  if (!file.has_filename() || file.parent_path().lexically_normal() != BlobDownloader::downloadFolder().lexically_normal())
    return;
  const std::string kept = GuideTitle::pathOf(file).string();
  if (GuideTitle::keep(file, title)) return StoreNotice::note(StoreNotice::Kind::Downloads, kept, db::Opening::Opened);
  StoreNotice::note(StoreNotice::Kind::Downloads, kept, db::openingOf(db::failureOfSystemError(errno)));
  StoreNotice::tellSoon();
}

bool RecordDownloader::isUntitled(const std::string& title, const std::string& filePath, const std::string& fileUrl) {
  return !title.empty() &&
         (title == std::filesystem::path(filePath).filename().string() || title == BlobDownloader::fileNameOf(fileUrl));
}

void RecordDownloader::retitle(const std::string& url, const std::string& title, const std::string& userid) {
  const auto name = BlobDownloader::fileNameOf(url);
  auto database = db();
  if (!name || base::text::isBlank(title) || !database) return;
  const auto records = recordsOf(*database, statements().table, url, userid);
  if (!records) return;
  const OwnWrite own(statements().file);
  bool retitled = false;
  for (const std::int64_t record : *records) {
    auto found = database->query(
        "select title, filePath, fileUrl from " + std::string(statements().table) + " where rowid = ?", record);
    if (!found.next() || !isUntitled(found.text("title"), found.text("filePath"), found.text("fileUrl"))) continue;
    if (!database->execute("update " + std::string(statements().table) + " set title = ? where rowid = ?", title,
                           record)) {
      // Named again from the next list that shows the guide; the doctor hears why not now.
      StoreNotice::note(StoreNotice::Kind::Downloads, getPath().string(), db::openingOf(database->lastFailure()));
      StoreNotice::tellSoon();
      return;
    }
    retitled = true;
  }
  if (retitled) keepTitle((BlobDownloader::downloadFolder() / *name).string(), title);
}

const DownloadRecordStore::Statements& RecordDownloader::statements() {
  static const Statements guides{
      .file = "downloadfile.sqlite",
      .table = "downloadFile",
      .create = "CREATE TABLE 'downloadFile' ('id' INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL ,fileUrl text,filePath "
                "text,progree real,title text,userid text,state integer)",
      .exists = "",
      .update = "update downloadFile set fileUrl = ? , progree = ? , state = ? where rowid = ?",
      .insert = "insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)",
      .byDoctor = "CREATE INDEX IF NOT EXISTS downloadFileByDoctor ON downloadFile (userid, state)",
      .existsByTitle = false,
  };
  return guides;
}

std::shared_ptr<ClinicGuideModel> RecordDownloader::modelOf(const Row& row, bool finished) {
  auto model = std::make_shared<ClinicGuideModel>();
  model->title = row.title;
  if (isUntitled(row.title, row.filePath, row.fileUrl)) {
    const auto named = BlobDownloader::fileNameOf(row.fileUrl);
    const auto guide = guideAndDoctorOf(named ? *named : std::filesystem::path(row.filePath).filename().string());
    model->title = guide ? base::text::format(LiteratureTexts::Downloads::kUntitledGuideFormat,
                                              base::text::sanitizedUtf8(guide->first).c_str())
                         : std::string(LiteratureTexts::Downloads::kGuides);
  }
  if (finished) {
    model->fileUrl = row.filePath;
    return model;
  }
  model->restore(base::checkedNumber<float>(row.progree, base::NumberReading::Leading).value_or(0.0f),
                 DownloadTask::Downloading);
  model->fileUrl = row.fileUrl;
  return model;
}

std::vector<std::shared_ptr<ClinicGuideModel>> RecordDownloader::downloadedPdf() {
  std::vector<std::shared_ptr<ClinicGuideModel>> models;
  for (const auto& row : rows(true)) models.push_back(modelOf(row, true));
  return models;
}

std::vector<std::shared_ptr<ClinicGuideModel>> RecordDownloader::downloadingPdf() {
  std::vector<std::shared_ptr<ClinicGuideModel>> models;
  for (const auto& row : rows(false)) models.push_back(modelOf(row, false));
  return models;
}
