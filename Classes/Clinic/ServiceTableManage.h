#pragma once
// The services of the former services home, read once from the table `ServiceTable` of the
// SQLite file "Meridane.db" in Documents, which the application only reads. A file that is
// missing, not a database or without the table gives empty lists for the rest of the run,
// however the file changes later; that is logged once.

#include <string>
#include <vector>

#include "Clinic/ServiceSelectManage.h"

class ServiceTableManage {
 public:
  static constexpr const char* kFileName = "Meridane.db";

  static ServiceTableManage& sharedContext();

  // Every row, in row order.
  const ServiceSelectManage::List& arr();
  // The rows of type "0", each put at the place its rank names in the list built so far;
  // a rank beyond its end, negative or no whole number puts the row at the end.
  const ServiceSelectManage::List& selectArr();

  // Where each of a sequence of insertions lands in the end: insertion i goes to place
  // `places[i]` of the list as it then is (0 to i, anything else meaning the end). The
  // result gives each insertion's final place, in O(n log n) however many rows come.
  static std::vector<std::size_t> finalPlaces(const std::vector<long long>& places);

 private:
  void load();

  bool loaded_ = false;
  ServiceSelectManage::List arr_;
  ServiceSelectManage::List selectArr_;
};
