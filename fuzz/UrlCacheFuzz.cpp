// Arbitrary bytes as an entry file of the URL cache's disk tier (kept across runs under
// Library/Caches, so anything may be found there): the cache must read it as a stored reply
// or drop it, never crash; a reply it read must be kept and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "base/Files.h"
#include "net/Digest.h"
#include "net/Request.h"
#include "net/Response.h"
#include "net/UrlCache.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ScratchHome::path();
  net::Request request;
  request.method = "POST";
  request.url = "http://127.0.0.1:9/app/1.1/club/doctorApp.interface.php";
  request.body = "command=info&pid=10086";
  const std::string key = net::sha256Hex(request.method + '\n' + request.url + '\n' + request.body);

  // A cache made afresh finds the entry on disk, as the next launch would.
  auto cache = net::UrlCache::create(1 << 20, 1 << 22, "FuzzCache");
  cache->removeAll();
  if (!base::files::writeAtomically(cache->folder() / key, fuzz::text(data, size))) std::abort();
  cache = net::UrlCache::create(1 << 20, 1 << 22, "FuzzCache");
  auto stored = cache->storedResponse(request);
  if (!stored) {
    if (base::files::exists(cache->folder() / key)) std::abort();  // an unreadable entry is dropped
    return 0;
  }
  if (!stored->isSuccessStatus()) return 0;  // only a 2xx reply is ever kept
  cache->store(request, *stored);
  auto again = net::UrlCache::create(1 << 20, 1 << 22, "FuzzCache")->storedResponse(request);
  if (!again || again->status != stored->status || again->body != stored->body || again->headers != stored->headers ||
      again->url != stored->url)
    std::abort();
  return 0;
}
