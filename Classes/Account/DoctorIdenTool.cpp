/*
 * Works out one state code from the stored doctor record by testing its fields in a fixed order,
 * where the first match decides, and folds that code into a coarser kind of identity.
 */
#include "Account/DoctorIdenTool.h"

#include <string>

#include "Account/AccountKeys.h"
#include "Account/DoctorInfo.h"
#include "base/UserDefaults.h"
#include "base/Value.h"

int DoctorIdenTool::backIden() {
  const DoctorInfo info = DoctorInfo::doctorInfo();
  if (info.pid.empty()) return kVisitor;
  // Absent or non-numeric texts count as 0.
  const int isdoctor = info.isdoctor;
  const int isjob = base::intValue(info.isjob);
  const int approveid = base::intValue(info.approveid);

  // Student states are tested before isjob, so isdoctor 13 with isjob "1" is still a student.
  if (isdoctor == 14) return kStudentCertified;
  if (isdoctor == 13 && approveid == 0) return kStudentUnderReview;
  if (isdoctor == 13 && approveid == 1) return kStudentRefused;
  // A 13 gets here only with an approveid other than 0 and 1, such as 2.
  if (isdoctor == 12 || isdoctor == 13) return kStudentNotCertified;
  if (isjob == 1) return kDoctorCertified;
  if (isjob == 2) {
    if (base::intValue(info.xiaoZhan().dati) != -1) return kExpertCertified;
    // The pid in the key gives each doctor a separate flag.
    const std::string checking = info.pid + std::string(AccountKeys::kCheckingSuffix);
    return base::UserDefaults::standard().boolForKey(checking) ? kExpertVerificationSubmitted : kExpertNotVerified;
  }
  if (isdoctor == 0 && isjob == 0 && approveid == 0) return kDoctorUnderReview;
  return kDoctorNotCertified;
}

int DoctorIdenTool::doctorOrStudent() {
  switch (backIden()) {
    case kDoctorCertified:
    case kDoctorUnderReview:
    case kDoctorNotCertified: return 1;
    case kStudentCertified:
    case kStudentUnderReview:
    case kStudentRefused:
    case kStudentNotCertified: return 2;
    case kExpertCertified: return 3;
    case kExpertNotVerified: return 4;
    case kExpertVerificationSubmitted: return 5;
    // Only kVisitor gets here, since the cases above cover the other codes backIden() returns.
    default: return 0;
  }
}
