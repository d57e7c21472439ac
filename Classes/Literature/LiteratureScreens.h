#pragma once
// What other subsystems may use of the literature: its page, the stores the application
// creates at launch, and the record of a handbook file's download.

#include <memory>
#include <optional>
#include <string>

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

// The store of the downloads' records, created at launch.
void createDownloadRecords();
// The reading history and the articles' store, created at launch.
void createArticleStores();
// The record of the download of `url` by the doctor `pid` (its "progree" and "state"), or
// nothing when that download was never recorded.
std::optional<base::Value> downloadRecord(const std::string& url, const std::string& pid);

}  // namespace LiteratureScreens
