// Arbitrary bytes as an answer's Content-Disposition header and address (split at the first
// line break): the suggested name must come without a crash, no longer than what it was
// taken from, and a name taken from an address without escapes is one piece of its path.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "net/SuggestedFilename.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string input(fuzz::text(data, size));
  const std::size_t cut = input.find('\n');
  const std::string disposition = input.substr(0, cut);
  const std::string url = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  const std::string name = net::suggestedFilename(disposition, url);
  if (name.size() > std::max(disposition.size(), url.size())) std::abort();
  if (name != net::suggestedFilename(disposition, url)) std::abort();
  const std::string fromAddress = net::suggestedFilename("", url);
  if (url.find('%') == std::string::npos && fromAddress.find('/') != std::string::npos) std::abort();
  return 0;
}
