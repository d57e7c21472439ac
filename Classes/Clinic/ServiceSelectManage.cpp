/*
 * Keeps which services are on the grid and in what order. The three lists point to the same
 * records, so a change of isOk shows through each of them. Callers find a record by its address
 * and then move it with changeOneArraySelect.
 */
#include "Clinic/ServiceSelectManage.h"

#include <algorithm>

#include "Clinic/ClinicTexts.h"

namespace {

void erase(ServiceSelectManage::List& list, const std::shared_ptr<ServiceModel>& service) {
  list.erase(std::remove(list.begin(), list.end(), service), list.end());
}

}  // namespace

ServiceSelectManage::ServiceSelectManage()
    : allArray_(std::make_shared<List>()), selectArray_(std::make_shared<List>()), deleteArray_(std::make_shared<List>()) {
  for (const auto& service : ClinicTexts::Grid::kServices) {
    auto model = ServiceModel::make(service.name, service.describe, service.homeImage, service.moreImage);
    model->isOk = true;
    allArray_->push_back(model);
    selectArray_->push_back(model);
  }
}

ServiceSelectManage& ServiceSelectManage::sharedContext() {
  static ServiceSelectManage shared;
  return shared;
}

void ServiceSelectManage::changeOneArraySelect(const std::shared_ptr<ServiceModel>& service, bool state) {
  if (!service || std::find(allArray_->begin(), allArray_->end(), service) == allArray_->end()) return;
  // Taking the service out of both lists first keeps it from appearing twice. One already shown is
  // moved: with A, X, B, M shown, putting X back gives A, B, X, M. With nothing shown it becomes
  // the only entry.
  erase(*selectArray_, service);
  erase(*deleteArray_, service);
  if (state) {
    // Just before the last tile, "更多".
    const auto before = selectArray_->empty() ? selectArray_->end() : selectArray_->end() - 1;
    selectArray_->insert(before, service);
  } else {
    deleteArray_->push_back(service);
  }
  service->isOk = state;
}

void ServiceSelectManage::addSelectArray(const std::shared_ptr<ServiceModel>& service) {
  selectArray_->push_back(service);
  erase(*deleteArray_, service);
}

void ServiceSelectManage::deleteSelectArray(const std::shared_ptr<ServiceModel>& service) { addSelectArray(service); }

// The address is compared and never followed, so one that belongs to no record in the list simply
// gives null.
std::shared_ptr<ServiceModel> ServiceSelectManage::find(const List& list, const void* object) {
  for (const auto& service : list)
    if (service.get() == object) return service;
  return nullptr;
}
