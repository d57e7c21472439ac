/*
 * Reads the standard user defaults under a key ending in the current doctor's pid, so the switch
 * is kept per account.
 */
#include "Questions/QuestionsKeys.h"

#include "Account/DoctorInfo.h"
#include "base/UserDefaults.h"

bool QuestionsKeys::isQuestionAreaOff() {
  return base::UserDefaults::standard().boolForKey(offFlagKey(DoctorInfo::doctorInfo().pid));
}
