// Arbitrary bytes as the JSON of a patient command's reply, read as the patient list, a
// patient's page, the groups, a record list, a record, a course entry and a record picture
// upload. No reply may crash a reading; every patient, group, record and entry comes from an
// object item, a row's text is whole characters of at most twenty units, a picture address
// is never empty, an entry is 57 or 78 points high, an upload gives one address per item of
// its `data` list and none otherwise, and a reply without a code is done only for a read.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "Patients/CourseRecordTableViewCell.h"
#include "Patients/CustomMedicalRecordInfoTableViewCell.h"
#include "Patients/MedicalRecordTableViewCell.h"
#include "Patients/PatientInfoViewController.h"
#include "Patients/PatientsApi.h"
#include "Patients/RecordPictures.h"
#include "Tool/ApiReply.h"
#include "base/Text.h"
#include "base/Value.h"

namespace {

std::size_t objectsIn(const base::Value& list) {
  std::size_t count = 0;
  if (list.is_array())
    for (const auto& item : list) count += item.is_object() ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& payload = base::member(reply, "data");

  if (PatientsApi::patientListFrom(reply).list.size() != objectsIn(base::member(payload, "list"))) std::abort();
  const std::string sex = PatientInfoViewController::sexText(PatientsApi::patientHomeFrom(reply).sex);
  if (sex != "女" && sex != "男") std::abort();
  if (PatientsApi::groupsFrom(payload).size() != objectsIn(payload)) std::abort();

  const auto records = PatientsApi::recordListFrom(reply);
  if (records.data.size() != objectsIn(payload)) std::abort();
  for (const auto& record : records.data) {
    const std::string shown = MedicalRecordTableViewCell::contentText(record.content);
    if (base::text::utf16Length(shown) > 20 || !base::text::isUtf8(shown)) std::abort();
    if (MedicalRecordTableViewCell::timeText(record.updatetime).empty()) std::abort();
  }

  const auto detail = PatientsApi::recordDetailFrom(reply);
  if (detail.list.size() != objectsIn(base::member(payload, "list"))) std::abort();
  double sum = 0;
  for (const auto& entry : detail.list) {
    for (const auto& address : entry.imgs)
      if (address.empty()) std::abort();
    const double height = CourseRecordTableViewCell::heightFor(entry);
    if (height != 57 && height != 78) std::abort();
    sum += height;
  }
  if (!detail.list.empty() && CustomMedicalRecordInfoTableViewCell::heightFor(detail.list) != sum) std::abort();

  const auto entry = PatientsApi::entryDetailFrom(reply);
  const base::Value& imgs = base::member(base::member(payload, "detail"), "imgs");
  if (!imgs.is_array() && !entry.imgs.empty()) std::abort();
  for (const auto& address : entry.imgs)
    if (address.empty()) std::abort();

  const auto addresses = RecordPictures::uploadedAddresses(reply);
  // Any code but a missing one or zero gives nothing: a refusal, or a code that is no whole number.
  const ApiReply::Code code = ApiReply::code(reply);
  const bool refused = !code.isMissing() && code != 0;
  if (addresses.has_value() != (reply.is_object() && payload.is_array() && !refused)) std::abort();
  if (addresses && addresses->size() != payload.size()) std::abort();

  // Reads and changes alike: a reply without `code` is never an acceptance.
  if (!ApiReply::hasCode(reply) && ApiReply::answer(reply).isAccepted()) std::abort();
  return 0;
}
