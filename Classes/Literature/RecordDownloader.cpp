#include "Literature/RecordDownloader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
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

// The name a stored path ends in (its filename()), and the folder before it, with its last "/".
std::pair<std::string_view, std::string_view> folderAndName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  return {path.substr(0, name), path.substr(name)};
}

// A record as a check of the folder holds it.
struct CheckedRecord {
  std::int64_t record;
  std::string doctor;
  std::string file;  // the stored path
  std::optional<std::string> fetchedInto;
  bool done;
};

// A check of the download folder against the records, one name of the folder at a time: a whole
// guide's document that no record of its doctor names is recorded, a title or resume record beside
// no document and no record goes, and a record done whose document the folder does not hold is
// made idle. Each name met finds its records through the store's index of paths, so a check of a
// home of any size holds the name it meets and the records done it met (a number each); it holds
// whole only the records that index cannot find by a name (those whose address is fetched into
// another name than their path's, or whose path lies in a folder beyond the first few the records
// name), or, for the names an ended process noted, the records of those alone. What it writes
// takes effect a batch at a time.
class FolderCheck {
 public:
  // Of the table `table`, its records inserted by `insert` and found by path through the index
  // `byFile`; `whole` for a check of the whole folder, not of noted names.
  FolderCheck(db::Database& database, std::string_view table, std::string_view insert, std::string byFile, bool whole)
      : database_(database), table_(table), insert_(insert), byFile_(std::move(byFile)),
        host_(BlobDownloader::literatureHost()), whole_(whole), batch_(std::in_place, database) {}

  // Holds the records `records` reads (rowid as record, fileUrl, filePath, userid, state).
  bool hold(db::Rows records) {
    while (records.next()) {
      const std::int64_t record = records.integer("record");
      if (std::any_of(held_.begin(), held_.end(), [&](const auto& held) { return held.record == record; })) continue;
      add({record, records.text("userid"), records.text("filePath"),
           BlobDownloader::fileNameOf(records.text("fileUrl"), host_),
           records.integer("state") == static_cast<int>(ClinicGuideModel::Done)});
    }
    return records.ok();
  }

  // Reads every record once, one at a time: the index of paths finds a record by the text of its
  // path, so one whose path is stored as other than text, names what stands beside a document (met
  // without a search), lies in a folder beyond the first few, or whose address is fetched into
  // another name, is held.
  bool readRecords() {
    auto records = database_.query("select rowid as record, fileUrl, filePath, userid, state from " + table_);
    while (records.next()) {
      const base::Value stored = records.value("filePath");
      std::string file = stored.is_string() ? stored.get<std::string>() : records.text("filePath");
      auto fetchedInto = BlobDownloader::fileNameOf(records.text("fileUrl"), host_);
      const auto [folder, name] = folderAndName(file);
      if (stored.is_string() && !besideDocument(name) && (!fetchedInto || *fetchedInto == name) && indexed(folder))
        continue;
      add({records.integer("record"), records.text("userid"), std::move(file), std::move(fetchedInto),
           records.integer("state") == static_cast<int>(ClinicGuideModel::Done)});
    }
    return records.ok();
  }

  // A name of the folder as it is met; false when its records could not be read.
  bool look(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    std::error_code failed;
    if (entry.is_symlink(failed) || !entry.is_regular_file(failed)) return true;
    const auto document = besideDocument(name);
    // A guide's document is named "id=<guide>&userid=<doctor>.pdf" after its address, and what
    // stands beside it after the document.
    const auto guide = guideAndDoctorOf(document ? *document : name);
    bool recorded = false;
    const bool read = forEachNaming(name, !document, [&](std::int64_t record, const std::string& doctor, bool done) {
      if (done) met_.push_back(record);
      recorded = recorded || (guide && doctor == guide->second);
    });
    if (!read) return false;
    if (document) return guide ? lookBeside(entry.path(), *document, guide->second) : true;
    // A guide recorded already keeps its record, whatever address it was fetched from: told by
    // its name alone, before anything else of it is asked.
    if (!guide || recorded) return true;
    const std::string& pid = guide->second;
    const std::string address = ReferencesScreens::guideDownloadAddress(guide->first, pid);
    // Only a name that the guide's own address gives back is that guide's; a file is a whole
    // guide only on the word of its download's record, whatever end marker an earlier revision
    // of it left in its last kilobyte: one without a record is a partial one, resumed or fetched
    // again.
    if (BlobDownloader::fileNameOf(address, host_) != name || !BlobDownloader::isWholePdf(entry.path()) ||
        !net::ResumeRecord::vouchesWhole(entry.path()))
      return true;
    // The title kept beside the file; a file of an older start kept none, and is named by its
    // file until the server's list names it.
    write(insert_, address, entry.path().string(), 1.0, static_cast<int>(ClinicGuideModel::Done),
          GuideTitle::read(entry.path()).value_or(name), pid);
    return true;
  }

  // Once the folder was met whole (`walked`), a guide recorded done whose document it did not hold
  // and that no other file stands for (its document went, removed by another hand) is no longer
  // done: it may be fetched again, from nothing. Whether the folder was met whole and every write
  // took.
  bool finish(bool walked) {
    if (walked) {
      std::sort(met_.begin(), met_.end());
      std::vector<std::int64_t> idle;
      const auto consider = [&](std::int64_t record, const std::string& file) {
        if (!std::binary_search(met_.begin(), met_.end(), record) &&
            !base::files::standsAsFile(DownloadRecordStore::fileOf(file)))
          idle.push_back(record);
      };
      if (whole_) {
        auto records = database_.query("select rowid as record, filePath, state from " + table_);
        while (records.next())
          if (records.integer("state") == static_cast<int>(ClinicGuideModel::Done))
            consider(records.integer("record"), records.text("filePath"));
        walked = records.ok();
      } else {
        for (const auto& record : held_)
          if (record.done) consider(record.record, record.file);
      }
      for (const std::int64_t record : idle)
        write("update " + table_ + " set state = ?, progree = 0 where rowid = ?",
              static_cast<int>(ClinicGuideModel::Idle), record);
    }
    commit();
    return walked && written_;
  }

 private:
  // What a batch writes takes effect together: a check that records thousands of guides neither
  // commits each alone nor holds them all in one transaction. Its reads share the batch's too, so
  // that a search of the index for each name costs no lock of the file.
  static constexpr int kBatch = 1000;
  // The folders of the records' paths the index is searched in, each name met.
  static constexpr std::size_t kMostFolders = 4;

  void add(CheckedRecord record) {
    const std::size_t at = held_.size();
    const std::string name(folderAndName(record.file).second);
    if (record.fetchedInto && *record.fetchedInto != name) heldByName_.emplace(*record.fetchedInto, at);
    heldByName_.emplace(name, at);
    held_.push_back(std::move(record));
  }

  // Whether the records whose path lies in `folder` are found through the index of paths.
  bool indexed(std::string_view folder) {
    if (std::find(folders_.begin(), folders_.end(), folder) != folders_.end()) return true;
    if (folders_.size() == kMostFolders) return false;
    folders_.emplace_back(folder);
    return true;
  }

  // Calls `each(record, doctor, done)` for every record that names the file `name` (its stored
  // path ends in it, or its address is fetched into it): those held, and with `search` those the
  // index of paths finds, where it is there (a store without it is not searched a record at a
  // time); false when they could not be read.
  template <typename Each>
  bool forEachNaming(const std::string& name, bool search, Each each) {
    for (auto [at, end] = heldByName_.equal_range(name); at != end; ++at) {
      const CheckedRecord& record = held_[at->second];
      each(record.record, record.doctor, record.done);
    }
    if (!search || folders_.empty()) return true;
    if (search_.empty()) {
      search_ = "select rowid as record, userid, state from " + table_ + " INDEXED BY " + byFile_ +
                " where filePath IN (?";
      for (std::size_t more = 1; more < folders_.size(); ++more) search_ += ", ?";
      search_ += ")";
    }
    db::Database::Params paths;
    for (const auto& folder : folders_) paths.emplace_back(folder + name);
    auto records = database_.query(search_, paths);
    while (records.next())
      each(records.integer("record"), records.text("userid"),
           records.integer("state") == static_cast<int>(ClinicGuideModel::Done));
    return records.ok();
  }

  // A title or resume record beside the guide's document `document` of the doctor `pid`: a
  // download ended after it kept them and before its first byte and its record leaves them beside
  // nothing, and they go, so no later start lists them again; never of a document that stands or
  // that a record names, and in a whole check only when an earlier process kept them (a download
  // of this one keeps its title before its record), the names noted being an ended process's.
  bool lookBeside(const std::filesystem::path& path, const std::string& document, const std::string& pid) {
    bool recorded = false;
    if (!forEachNaming(document, true, [&](std::int64_t, const std::string& doctor, bool) {
          recorded = recorded || doctor == pid;
        }))
      return false;
    if (recorded) return true;
    std::error_code failed;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path.parent_path() / document, failed)))
      return true;
    std::error_code unstamped;
    if (const auto written = std::filesystem::last_write_time(path, unstamped);
        whole_ && (unstamped || written >= kThisProcess))
      return true;
    if (base::files::removeFileInHome(path))
      base::logInfo() << "downloads: removed " << path.filename().string() << ", kept for a download that never began";
    return true;
  }

  template <typename... Args>
  void write(const std::string& sql, const Args&... params) {
    written_ = database_.execute(sql, params...) && written_;
    if (++batched_ < kBatch) return;
    commit();
    batch_.emplace(database_);
  }
  void commit() {
    if (batch_->isActive()) written_ = batch_->commit() && written_;
    batched_ = 0;
  }

  db::Database& database_;
  std::string table_;
  std::string insert_;
  std::string byFile_;
  std::string host_;  // the literature host, read once a check
  bool whole_;
  std::vector<CheckedRecord> held_;
  std::multimap<std::string, std::size_t, std::less<>> heldByName_;  // each name a held record gives
  std::vector<std::string> folders_;
  std::string search_;
  std::vector<std::int64_t> met_;  // the records done whose file was met
  std::optional<db::Transaction> batch_;
  int batched_ = 0;
  bool written_ = true;
};

}  // namespace

bool RecordDownloader::relistFolder(db::Database& database, const std::set<std::string>* names) {
  FolderCheck check(database, statements().table, statements().insert, byFileIndex(statements().table), !names);
  const std::filesystem::path folder = LiteratureScreens::downloadFolder();
  if (!names) {
    bool walked = check.readRecords();
    std::error_code listing;
    if (walked)
      for (std::filesystem::directory_iterator at(folder, listing), end; walked && !listing && at != end;
           at.increment(listing))
        walked = check.look(*at);
    return check.finish(walked && !listing);
  }
  // Given names, only the records of their documents, which the records this home writes name by
  // the document's path in the download folder and by the guide's address, each found through its
  // index; and what stands of each document: itself, its title and its resume record.
  const std::string select = "select rowid as record, fileUrl, filePath, userid, state from " +
                             std::string(statements().table) + " where filePath = ? OR filePath = ? OR fileUrl = ?";
  std::vector<std::string> documents;
  for (const auto& document : documentsOf(*names)) {
    const auto guide = guideAndDoctorOf(document);
    if (!guide) continue;
    documents.push_back(document);
    const auto address = ReferencesScreens::guideDownloadAddress(guide->first, guide->second);
    if (!check.hold(database.query(select, (folder / document).string(), document, address))) return false;
  }
  bool walked = true;
  for (const auto& document : documents)
    for (const auto& name : {document, "." + document + ".title", "." + document + ".resume"}) {
      std::error_code missing;
      const std::filesystem::directory_entry entry(folder / name, missing);
      if (walked && !missing && entry.exists(missing)) walked = check.look(entry);
    }
  return check.finish(walked);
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
