// Arbitrary bytes as the two download record stores' files ("downloadfile.sqlite" and
// "articledownloadfile.sqlite" in the documents, which anything may have damaged), opened as a
// launch opens them. No file may crash the launch or the lists; whatever the bytes, each store
// then keeps a record written to it and reads it back, a damaged file having been started anew
// at the launch or at the write it refused.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "Literature/ArticleDataBase.h"
#include "Literature/DownloadRecordStore.h"
#include "Literature/RecordDownloader.h"
#include "Literature/StoreNotice.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"

namespace {

template <typename Store>
void checkStore(const char* file, std::string_view bytes) {
  const auto path = base::paths::documents() / file;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(base::paths::documents(), ec))
    std::filesystem::remove_all(entry.path(), ec);
  if (!base::files::writeAtomically(path, bytes)) std::abort();
  if (!Store::createDownFieldDb()) std::abort();
  auto store = Store::create();
  const std::string address = "http://127.0.0.1:9/app/1.1/shouce/index.interface.php?c=download&a=download&id=8&userid=7";
  const std::string kept = (base::paths::caches() / "BreakpointContinuingly" / "id=8&userid=7.pdf").string();
  store->updateOrInsertUrl(address, kept, 1.0, 2, "指南", "7");
  // A record the file held already for this document keeps the place it names: a record is
  // the file's by the file's name, whatever home or address wrote it.
  const auto info = store->getInfoForUrl(address, "7");
  if (!info) std::abort();
  const auto named = base::member(*info, "filePath");
  if (!named.is_string() || !named.template get<std::string>().ends_with("/id=8&userid=7.pdf")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ScratchHome::path();
  base::files::createDirectories(base::paths::documents());
  checkStore<RecordDownloader>("downloadfile.sqlite", fuzz::text(data, size));
  checkStore<ArticleDataBase>("articledownloadfile.sqlite", fuzz::text(data, size));
  StoreNotice::take();
  // A store started anew for a write it refused posts its word to the doctor: it finds nothing
  // left to tell.
  base::RunLoop::main().runPending();
  return 0;
}
