#pragma once
// The signed-in doctor's identity and certification state, worked out anew from the
// stored record on every call; the first screen, the my-page menu, the certification
// screens and many features branch on it.

class DoctorIdenTool {
 public:
  // Codes of backIden().
  static constexpr int kVisitor = 0;
  static constexpr int kStudentCertified = 10;
  static constexpr int kStudentUnderReview = 11;
  static constexpr int kStudentRefused = 12;
  static constexpr int kStudentNotCertified = 13;
  static constexpr int kDoctorCertified = 20;
  static constexpr int kDoctorUnderReview = 21;
  static constexpr int kDoctorNotCertified = 22;
  static constexpr int kExpertCertified = 30;
  static constexpr int kExpertNotVerified = 40;
  static constexpr int kExpertVerificationSubmitted = 50;

  static int backIden();
  // The kind of identity: 0 visitor, 1 doctor (20 to 22), 2 student (10 to 13), 3 expert
  // certified, 4 expert not verified, 5 expert verification submitted.
  static int doctorOrStudent();
};
