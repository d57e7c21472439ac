// Arbitrary bytes as the JSON of a reply, mapped into every record model the application
// fills from replies: the profile, the clinic flags, the remembered log-in, the province,
// city, school and major lists, the upload reply's addresses, the hospital list, and the
// fields the version check reads. No JSON may crash a mapping; a record that could be
// archived must read back as it was.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Account/ClinicInfo.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "FuzzSupport.h"
#include "Tool/PickerItems.h"
#include "Tool/ApiReply.h"
#include "Tool/CityModel.h"
#include "Tool/MajorModel.h"
#include "Tool/PictureSource.h"
#include "Tool/ProvinceModel.h"
#include "Tool/SchoolCityModel.h"
#include "base/KeyValue.h"
#include "base/KeyedArchiver.h"
#include "base/Value.h"

namespace {

// Key order and integer signedness are not part of a record.
template <class Record>
nlohmann::json comparable(const Record& record) {
  return nlohmann::json::parse(base::kv::toValue(record).dump());
}

// Archives a record and reads it back.
template <class Record>
void roundTrip(const Record& record) {
  auto archive = base::KeyedArchiver::archivedDataWithRootObject(record);
  if (!archive) return;  // a text holding a NUL has no property-list form
  auto back = base::KeyedArchiver::unarchiveObjectWithData<Record>(*archive);
  if (!back || comparable(record) != comparable(*back)) std::abort();
}

template <class Item>
void list(const base::Value& value) {
  for (const auto& item : PickerItems::itemsWithDicts<Item>(value))
    if (item.isChoose) std::abort();
  auto named = PickerItems::itemsWithNames<Item>(value);
  if (!named.empty()) PickerItems::choose(named, named.size() - 1);
}

// The envelope and the version check's fields, read as their callers read them.
void fields(const base::Value& reply) {
  ApiReply::code(reply);
  ApiReply::answer(reply);
  ApiReply::message(reply);
  base::intValue(base::member(reply, "code"));
  base::boolValue(base::member(reply, "isforceUpdate"));
  base::stringMember(reply, "versionInfo");
  base::stringMember(reply, "currentVersion");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& payload = base::member(reply, "data");

  roundTrip(base::kv::from<PersonalInfo>(payload));
  roundTrip(base::kv::from<ClinicInfo>(base::member(payload, "xiaozhan")));
  // The password is a secret: the secure store keeps it, never the archive.
  LogoutInfo remembered = base::kv::from<LogoutInfo>(payload);
  remembered.password.clear();
  roundTrip(remembered);

  list<ProvinceModel>(payload);
  list<CityModel>(payload);
  list<SchoolCityModel>(payload);
  list<MajorModel>(payload);

  const auto urls = PictureSource::uploadedUrls(reply);
  if (!payload.is_array() && !urls.empty()) std::abort();
  PictureSource::isWholePairs(urls, urls.size());

  fields(reply);
  if (reply.is_object())
    for (const auto& [key, value] : reply.items()) fields(value);
  return 0;
}
