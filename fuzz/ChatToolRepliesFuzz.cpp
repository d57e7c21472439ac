// Arbitrary bytes as the JSON of the chat tools' replies: the clinic times ("yuyuedoc"),
// the patient's group ("patientHome") and the group list ("groupList"). No reply may crash
// a reading; every clinic time kept names a day and a half-day, and every group comes from
// an object item.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Clinic/ClinicTime.h"
#include "FuzzSupport.h"
#include "Patients/PatientsApi.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& payload = base::member(reply, "data");

  for (const auto& time : ClinicTime::listFrom(payload))
    if (!ClinicTime::weekText(time.week) || !ClinicTime::halfdayText(time.halfday) || time.text().empty()) std::abort();

  // Whatever the patient's page reads of it is a text, empty when not sent as one.
  (void)PatientsApi::patientHomeFrom(reply);

  const auto groups = PatientsApi::groupsFrom(payload);
  std::size_t items = 0;
  if (payload.is_array())
    for (const auto& item : payload) items += item.is_object() ? 1 : 0;
  if (groups.size() != items) std::abort();
  return 0;
}
