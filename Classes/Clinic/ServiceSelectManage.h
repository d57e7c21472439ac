#pragma once
// The choice of services on the grid of tiles, in memory for the run: every service of the
// grid, those shown (in grid order, "更多" last) and those taken off. The lists are handed
// out themselves, not copied, so the grid that reorders its list reorders the choice.
//
// The grid's notifications carry the service record as their object (its address):
// ServiceSelectManage::kDelete (a tile's delete button), kReloadCollectionView (the former
// home shown again) and kAdd (heard by the add-service page).

#include <memory>
#include <vector>

#include "Clinic/ServiceModel.h"

class ServiceSelectManage {
 public:
  using List = std::vector<std::shared_ptr<ServiceModel>>;

  static constexpr const char* kDelete = "delete";
  static constexpr const char* kReloadCollectionView = "reloadCollectionView";
  static constexpr const char* kAdd = "add";

  // The six services of the grid, all shown.
  ServiceSelectManage();

  // The one choice of the application.
  static ServiceSelectManage& sharedContext();

  const List& allArray() const { return *allArray_; }
  // The shown services: the list itself.
  std::shared_ptr<List> allSelectArray() const { return selectArray_; }
  // The services taken off: the list itself.
  std::shared_ptr<List> moreArray() const { return deleteArray_; }

  // Puts `service` back on the grid just before "更多" (state true) or takes it off (false),
  // when it is one of the grid's own records; any other record changes nothing.
  void changeOneArraySelect(const std::shared_ptr<ServiceModel>& service, bool state);
  // Both append `service` to the shown services and drop it from those taken off.
  void addSelectArray(const std::shared_ptr<ServiceModel>& service);
  void deleteSelectArray(const std::shared_ptr<ServiceModel>& service);

  // The service a notification carries, when it is in `list`.
  static std::shared_ptr<ServiceModel> find(const List& list, const void* object);

 private:
  std::shared_ptr<List> allArray_;
  std::shared_ptr<List> selectArray_;
  std::shared_ptr<List> deleteArray_;
};
