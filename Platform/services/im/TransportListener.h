#pragma once
// Receives what the service sends on its own: implemented by the client.

#include "services/im/ServerEvent.h"

namespace services::im {

class TransportListener {
 public:
  virtual ~TransportListener() = default;
  virtual void transportDidReceive(const ServerEvent& event) = 0;
};

}  // namespace services::im
