#pragma once
// The download records of one kind of PDF document, per doctor, in one SQLite file of the
// documents folder: which address was fetched to which local file, how far and in which
// state. The guide and the literature stores are twins that differ only in their file,
// their statements and the key of their existence test. A record is found by its file (the
// name its stored path ends in, or the name its address is fetched into), never by the host
// and port of an address: the server's base changes between starts. Two records of one file
// (left by earlier starts) are one download.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "db/StartAnew.h"

class DownloadRecordStore {
 public:
  virtual ~DownloadRecordStore();
  DownloadRecordStore(const DownloadRecordStore&) = delete;
  DownloadRecordStore& operator=(const DownloadRecordStore&) = delete;

  std::filesystem::path getPath() const;
  // The kept connection, made on first use and opened again on any access where it is
  // not open or its file was started anew since; never closed. Null while the file cannot be
  // opened or is not there: only the launch's steps make a store, so a use while it could not
  // be made (a full phone) leaves no empty file behind.
  std::shared_ptr<db::Database> db();

  // Each operation below first readies a store that its launch step could not open (full
  // storage, locked, an I/O error, damage it could not move aside) or that lost a write since:
  // it runs the launch's steps again, which list again the whole guide PDFs the folder holds
  // and tell the doctor, and then writes the records it could not write before.

  // Whether the doctor has a record under the key (the file of the address, or the title, by
  // store).
  bool isExistUrl(const std::string& key, const std::string& userid);
  // "filePath", "progree", "state", "title" and "userid" of the doctor's first record of the
  // file the address is fetched into (of the address itself where it names no file); nothing
  // without one.
  std::optional<base::Value> getInfoForUrl(const std::string& fileUrl, const std::string& userid);
  // Moves the progress and state of an existing record, or inserts a new one. A guide
  // record is found by its file and updated with every other record of that file, its address
  // moving to the new one, its file path and title kept; a literature
  // record is found and updated by its title, its address and file path moving to the new
  // ones (a full text fetched again from a new address stays one record). A file that opened
  // and passed its checks but refuses the write for what it holds (a damaged schema) is damage
  // found late, handled as the launch handles damage: the file goes aside, the launch's steps
  // start the stores anew (listing the guide PDFs again, telling the doctor once), and the
  // record goes into the new store. A record that cannot be written now (full storage, locked)
  // is told to the doctor and kept, and written when the store is next used and works. Always 0.
  int updateOrInsertUrl(const std::string& fileUrl, const std::string& filePath, double progree, int state,
                        const std::string& title, const std::string& userid);

  // Deletes the doctor's records of the local file `key` (as stored, or as fileOf finds it), or
  // with `byAddress` those of the file the download address `key` is fetched into, on a
  // connection of its own, and their file in the download folder unless another record still
  // names it. Whether the statements ran.
  bool deleteRecord(const std::string& key, bool byAddress, const std::string& userid);

  // The local file a record names: the stored path where it lies inside this home and something
  // lies there, else the file of that name in the download folder where one does, else the
  // stored path inside this home. A stored path out of this home (a home moved or copied keeps
  // its records' absolute paths of the old place) is only ever the file of its name in the
  // download folder, there or not, never the other home's file.
  static std::string fileOf(const std::string& stored);

  // What changed in the stores and the download folder since the last launch or write is looked at
  // once more, and their stamps kept for the next launch where they hold: at the application's end.
  static void keepStamps();

  // Marks paused (state 0) every record that says its download runs (state 1) where `runs`
  // says no download of its address does: a download the application was stopped in the middle
  // of reads as paused, as after a pause, and its next start resumes the kept bytes.
  void pauseStopped(const std::function<bool(const std::string& url)>& runs);

  // A record as the download lists read it.
  struct Row {
    std::string fileUrl;
    std::string filePath;
    std::string title;
    std::string progree;  // the column as text
  };

  // The signed-in doctor's finished (state 2) or unfinished (state 1) records as the download
  // lists show them, read a page at a time in the table's order, so a list reads as far as it
  // is shown: each file path as fileOf finds it and each file once, under a title other than
  // its file's name where a record of it has one. The store outlives it.
  class Listing {
   public:
    Listing(DownloadRecordStore& store, bool finished);
    // Reads `count` more rows where the store holds them; false when it could not be read.
    bool readMore(std::size_t count);
    // Whether every record of the list was read.
    bool complete() const { return complete_; }
    const std::vector<Row>& rows() const { return rows_; }
    // Takes a row out of the list (its records were deleted).
    void erase(std::size_t index);

   private:
    void add(Row row);

    DownloadRecordStore& store_;
    bool finished_;
    std::string pid_;
    std::int64_t after_ = std::numeric_limits<std::int64_t>::min();  // the last record read
    bool complete_ = false;
    std::vector<Row> rows_;
    // Where each file's row stands.
    std::map<std::string, std::size_t, std::less<>> rowOfFile_;
  };

 protected:
  // The statements of one store, exactly as its file format fixes them.
  struct Statements {
    std::string_view file;
    std::string_view table;
    std::string_view create;
    // By title and doctor; only where the records are found by title.
    std::string_view exists;
    // By title and doctor: address, file path, progress, state. By file: address, progress,
    // state of one record, by its rowid.
    std::string_view update;
    std::string_view insert;
    // An index the lists and the searches by doctor read the table through.
    std::string_view byDoctor;
    // The records are found by title (the upsert's existence test and update), not by file;
    // the update moves the address and path.
    bool existsByTitle;
  };

  explicit DownloadRecordStore(const Statements& statements);
  // While one stands, the store of `file` is written by the application itself: what the kernel
  // tells of the store meanwhile is its own, and what changed is settled when it goes (KeptStamps).
  class OwnWrite {
   public:
    explicit OwnWrite(std::string_view file);
    ~OwnWrite();
    OwnWrite(const OwnWrite&) = delete;
    OwnWrite& operator=(const OwnWrite&) = delete;

   private:
    std::string file_;
  };
  // A change of the application's own (a download, a deletion) begins or ends that touches the
  // names `names` of the download folder (a guide's document, and by it what stands beside it)
  // and writes the store of `file`: noted on the disk before its first write, so that a start
  // after an end in its middle looks at those names alone (KeptStamps). A change begun again
  // before it ended is one change.
  static void changeBegins(std::string_view file, const std::set<std::string>& names);
  static void changeEnds(std::string_view file, const std::set<std::string>& names);
  // One change for as long as it stands.
  class OwnChange {
   public:
    OwnChange(std::string_view file, std::set<std::string> names);
    ~OwnChange();
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

   private:
    std::string file_;
    std::set<std::string> names_;
  };
  // Whether the records still match the files of the download folder that the names given (of
  // files there, or of what stands beside them) belong to, as they stand.
  using FilesHold = std::function<bool(db::Database&, const std::set<std::string>& names)>;
  // Opens (and so creates) a new file with its table, so later launches find it and change
  // nothing; the open connection, or null. An empty file is no store: it is made anew in its
  // place without a word. A damaged file (no database, damaged pages, a database that was there
  // without the table, or a table without the columns, a link) is moved aside with its journals and a new one made; one that cannot be opened now
  // is kept as it is, and readied again at its next use. What the open found is noted for the
  // doctor (StoreNotice); a store that set its file aside for a write it refused is found
  // started anew. Then `relist` lists again what the download folder `folder` holds.
  // What a launch's steps read whole is read again only once it changed: the store's pages are
  // checked, and `relist` runs, unless the store (and the folder) stand as the launch's steps left
  // them, checked and listed, but for the application's own writes since and the files of the
  // folder that changed since, each of which `holds` looked at alone (KeptStamps); a launch on a
  // home where nothing changed, or only by the doctor's own downloads and deletions, costs what an
  // empty one costs, however many records and files it keeps.
  // `relist` is given the names an ended process noted its changes touched, to look at those
  // alone, or null to list the folder whole.
  using Relist = std::function<bool(db::Database&, const std::set<std::string>* names)>;
  static db::OpenedStore createDownFieldDb(const Statements& statements, const std::filesystem::path& folder = {},
                                           const Relist& relist = {}, const FilesHold& holds = {});

  // The whole list of the signed-in doctor's finished or unfinished records (as Listing reads
  // it); none when the file cannot be opened.
  std::vector<Row> rows(bool finished);
  // The rowids of the doctor's records of the file the address `url` is fetched into (of the
  // address itself where it names no file), in the table's order; nothing when the query fails.
  static std::optional<std::vector<std::int64_t>> recordsOf(db::Database& database, std::string_view table,
                                                            const std::string& url, const std::string& userid);
  // The index a launch makes of the table's records by their stored path (filePath).
  static std::string byFileIndex(std::string_view table);

 private:
  enum class Written { Yes, Full, Lasting, NotNow, RefusedByTheFile };
  // A record as updateOrInsertUrl writes it.
  struct Record {
    std::string fileUrl;
    std::string filePath;
    double stored;
    int state;
    std::string title;
    std::string userid;
  };
  static std::filesystem::path pathOf(std::string_view file);
  // The records that could not be written, by store (its path), in the order they came.
  static std::map<std::string, std::vector<Record>, std::less<>>& unwritten();
  // Whether the store is readied, after readying it again where it was not.
  bool ready();
  Written write(const Record& record);
  // Writes the record, starting the store anew where its file refuses it; one not written is
  // kept for later and told.
  void keep(const Record& record);
  bool startAnew();
  void removeUnrecordedFile(db::Database& database, const std::string& file, const std::string& literatureHost);

  const Statements& statements_;
  std::shared_ptr<db::Database> db_;
  unsigned generation_ = 0;  // of the file db_ was opened on
};
