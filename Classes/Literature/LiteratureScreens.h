#pragma once
// What other subsystems may use of the literature: its page, the stores the application
// creates at launch, the record of a handbook file's download, and the download machinery
// (the shared manager, its downloaders, the folder and the naming of files, and the
// download task with its observer).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Literature/BlobDownloadManager.h"
#include "Literature/DownloadTask.h"
#include "Literature/MultiTaskModelDelegate.h"
#include "Tool/KeptForDoctor.h"
#include "base/Value.h"

namespace ui {
class ViewController;
}

namespace LiteratureScreens {

// The medical literature.
std::shared_ptr<ui::ViewController> literature();

// The doctor's collections and downloads, titled `title`.
std::shared_ptr<ui::ViewController> myCollect(const std::string& title);
std::shared_ptr<ui::ViewController> myLoad(const std::string& title);

// The viewer of the downloaded PDF at the local `path`.
std::shared_ptr<ui::ViewController> pdfViewer(const std::string& path);

// The store of the downloads' records, created at launch. A damaged store is moved aside and
// started anew, listing again the guides' PDFs the download folder holds; the doctor is told
// once the first screen shows. A store that refuses a record later takes the same road. A
// record of a download that no longer runs (the application was stopped in its middle) reads
// as paused from then on.
void createDownloadRecords();
// The reading history and the articles' store, created at launch (a damaged articles' store
// likewise, and a download left running as paused).
void createArticleStores();
// At the application's end: the download stores' and folder's changes since their last write are
// looked at once more, so that the next start reads again only what another hand changed.
void keepDownloadStamps();
// The search history goes with the session of the doctor who searched; whether none is left.
bool forgetSearchHistory();
// The search history as `step` moves it for the doctor `pid` (KeptForDoctor): kept for him at an
// end he did not choose, his again when he signs in, or gone with his log-out. Whether it moved.
bool moveSearchHistory(KeptForDoctor::Step step, const std::string& pid);
// Whether `copy`, kept for a doctor under the name of the file `file`, is a search history that
// holds no search (KeptForDoctor::bound): nothing he typed. False for any other file, and for a
// copy that does not read.
bool keptSearchHistoryHoldsNothing(std::string_view file, const std::filesystem::path& copy);
// The record of the doctor `pid`'s download of the file `url` is fetched into, from whatever
// address it came (its "progree" and "state"), or nothing when that download was never
// recorded.
std::optional<base::Value> downloadRecord(const std::string& url, const std::string& pid);
// The same for a guide the server's list names `title`: a record a start listed again from the
// file alone, its title not known, takes it.
std::optional<base::Value> downloadRecord(const std::string& url, const std::string& pid, const std::string& title);

// Writes the record of the download of `url` by the doctor `pid`: the file, how far it
// came, its state and the title, which is kept beside the file too (a start that finds the file
// without its record lists it under that title). A record of the same file from another address
// is this one, and moves to `url`.
void recordDownload(const std::string& url, const std::string& filePath, double progress, int state,
                    const std::string& title, const std::string& pid);

// The application's one download manager (three at a time).
std::shared_ptr<BlobDownloadManager> downloadManager();
// The folder every downloaded PDF lies in.
std::filesystem::path downloadFolder();
// The name of the file a download address is fetched into; nothing when it names none.
std::optional<std::string> downloadFileName(const std::string& url);

}  // namespace LiteratureScreens
