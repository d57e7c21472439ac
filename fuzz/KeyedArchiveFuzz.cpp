// Arbitrary bytes as a keyed archive (the doctor's records, archived replies, the friend
// requests): unarchiving must give nothing or an object of a class it knows, never crash,
// and what it gives must archive again and read back.

#include <cstdint>
#include <cstdlib>

#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "Contacts/ApplyEntity.h"
#include "FuzzSupport.h"
#include "base/KeyedArchiver.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  static const bool registered = [] {
    base::KeyedArchiver::registerClass<DoctorInfo>();
    base::KeyedArchiver::registerClass<PersonalInfo>();
    base::KeyedArchiver::registerClass<ClinicInfo>();
    base::KeyedArchiver::registerClass<LogoutInfo>();
    base::KeyedArchiver::registerClass<ApplyEntity>();
    return true;
  }();
  (void)registered;

  const base::Bytes bytes(data, data + size);
  if (auto object = base::KeyedArchiver::unarchiveObjectWithData(bytes)) {
    // Archiving may refuse what no property list holds (a text with a NUL); what it writes
    // must read back as the same class.
    if (auto again = base::KeyedArchiver::archivedDataWithRootObject(*object)) {
      auto back = base::KeyedArchiver::unarchiveObjectWithData(*again);
      if (!back || back->className() != object->className()) std::abort();
    }
  }
  if (auto value = base::KeyedArchiver::unarchiveValueWithData(bytes)) {
    auto again = base::KeyedArchiver::archivedDataWithRootObject(*value);
    if (again && !base::KeyedArchiver::unarchiveValueWithData(*again)) std::abort();
  }
  return 0;
}
