#pragma once
// Whether a request may be answered from the URL cache.

namespace net {

enum class CachePolicy {
  // Load from the server; any stored reply is ignored.
  reload,
  // Hand back a stored reply to the same request as if it had just arrived; load when there is none.
  storedReplyFirst,
};

}  // namespace net
