// Arbitrary bytes as a download address, named by the download folder's rule. No address
// may crash the naming; a name, when there is one, is a plain file name of the folder:
// "id=" ... ".pdf", one path piece that leads nowhere else (no "/", "\" or NUL, never "." or
// ".."). Dots inside it are fine: "id=4=4..pdf" stays in the folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "Literature/BlobDownloader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string url(reinterpret_cast<const char*>(data), size);
  const auto name = BlobDownloader::fileNameOf(url);
  if (!name) return 0;
  if (!name->starts_with("id=") || !name->ends_with(".pdf")) std::abort();
  if (name->find('\\') != std::string::npos || name->find('\0') != std::string::npos) std::abort();
  const std::filesystem::path folder = "/downloads";
  const std::filesystem::path file = (folder / *name).lexically_normal();
  if (file.parent_path() != folder || file.filename() != *name) std::abort();
  return 0;
}
