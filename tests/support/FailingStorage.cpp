/*
 * Opens the storage layer's test scope for the object's life and turns each fault into the layer's
 * own, None as the fallback.
 */
#include "support/FailingStorage.h"

#include "db/StorageLayer.h"

namespace testing_support {

FailingStorage::FailingStorage() { db::storage_layer::beginTestScope(); }

FailingStorage::~FailingStorage() { db::storage_layer::endTestScope(); }

void FailingStorage::set(Fault fault) {
  using Layer = db::storage_layer::Fault;
  db::storage_layer::setTestFault(fault == Fault::Full ? Layer::Full : fault == Fault::IoError ? Layer::IoError : Layer::None);
}

}  // namespace testing_support
