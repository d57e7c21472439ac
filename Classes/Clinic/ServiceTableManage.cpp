/*
 * Reads the service table on first use and keeps two lists: all rows as read, and the rows of type
 * "0" arranged by rank. Both accessors go through load(), which does its work once, so the
 * references they return keep their contents afterwards. The arranging is left to finalPlaces,
 * which computes each row's end position without inserting into a list.
 */
#include "Clinic/ServiceTableManage.h"

#include "base/CheckedNumber.h"
#include "base/Log.h"
#include "db/Database.h"
#include "db/Rows.h"

namespace {

constexpr const char* kTable = "ServiceTable";
constexpr const char* kQuery = "SELECT * FROM ServiceTable";

// A rank as a whole number; -1 for one that is not.
long long rankOf(const std::string& text) {
  return base::checkedNumber<long long>(text, base::NumberReading::Integer).value_or(-1);
}

}  // namespace

ServiceTableManage& ServiceTableManage::sharedContext() {
  static ServiceTableManage shared;
  return shared;
}

const ServiceSelectManage::List& ServiceTableManage::arr() {
  load();
  return arr_;
}

const ServiceSelectManage::List& ServiceTableManage::selectArr() {
  load();
  return selectArr_;
}

std::vector<std::size_t> ServiceTableManage::finalPlaces(const std::vector<long long>& places) {
  const std::size_t n = places.size();
  // Free slots counted by a Fenwick tree; walking back from the last insertion, each takes
  // the free slot whose rank among the free ones is its place.
  std::vector<long long> tree(n + 1, 0);
  auto add = [&](std::size_t slot, long long delta) {
    // i & (~i + 1) is the lowest set bit of i, the step to the next node that covers the slot:
    // from 6 (binary 110) it goes on to 8.
    for (std::size_t i = slot + 1; i <= n; i += i & (~i + 1)) tree[i] += delta;
  };
  for (std::size_t slot = 0; slot < n; ++slot) add(slot, 1);
  std::size_t top = 1;
  while (top * 2 <= n) top *= 2;
  std::vector<std::size_t> result(n, 0);
  // The last insertion is never shifted, so its place is final, and each earlier one counts only
  // the slots left free. Places {0, 0, 1} give the last row slot 1, the middle one slot 0 and the
  // first one slot 2, so the result is {2, 0, 1}.
  for (std::size_t i = n; i-- > 0;) {
    const long long wanted = places[i];
    // Insertion i found i rows before it; a place outside 0…i is the end.
    const std::size_t place = wanted >= 0 && wanted <= static_cast<long long>(i) ? static_cast<std::size_t>(wanted) : i;
    // The (place + 1)-th free slot.
    std::size_t position = 0;
    long long remaining = static_cast<long long>(place) + 1;
    for (std::size_t step = top; step > 0; step /= 2) {
      // A block is skipped only when it holds fewer free slots than still wanted. With three free
      // slots and the second wanted, the block of two stays, the block of one is skipped, and
      // position ends at 1, the slot counted from zero.
      if (position + step <= n && tree[position + step] < remaining) {
        position += step;
        remaining -= tree[position];
      }
    }
    result[i] = position;
    add(position, -1);
  }
  return result;
}

void ServiceTableManage::load() {
  if (loaded_) return;
  // Set before the file is opened, so the early returns below count as loaded too.
  loaded_ = true;
  auto database = db::Database::openReadOnly(kFileName);
  if (!database || !database->hasTable(kTable)) {
    base::logError() << "services: no readable " << kTable << " in " << kFileName << "; the service lists stay empty";
    return;
  }
  auto rows = database->query(kQuery);
  ServiceSelectManage::List all;
  ServiceSelectManage::List kept;
  std::vector<long long> places;
  while (rows.next()) {
    auto service = ServiceModel::make(rows.text("name"), rows.text("describe"), rows.text("homeImageName"),
                                      rows.text("otherImageName"));
    service->type = rows.text("type");
    service->rank = rows.text("rank");
    all.push_back(service);
    if (service->type != "0") continue;
    kept.push_back(service);
    places.push_back(rankOf(service->rank));
  }
  // next() also ends the loop on an error, so this check is what keeps a half-read table out of
  // the members.
  if (!rows.ok()) {
    base::logError() << "services: " << kFileName << " cannot be read: " << rows.error() << "; the service lists stay empty";
    return;
  }
  const auto final = finalPlaces(places);
  // finalPlaces gives each row a different slot below kept.size(), so no entry stays null.
  ServiceSelectManage::List ordered(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) ordered[final[i]] = kept[i];
  arr_ = std::move(all);
  selectArr_ = std::move(ordered);
}
