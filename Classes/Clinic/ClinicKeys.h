#pragma once
// Names the services tab shares with its banner and with the tests that drive it: the tags
// by which views and alerts are known, the pictures it reads and its analytics events.

namespace ClinicKeys {

// The tiles: tag kFirstTile + i is tile i of ClinicTexts::Service::kTiles.
inline constexpr int kFirstTile = 1000;
inline constexpr int kQuestionAreaTile = 1000;
inline constexpr int kFamilyDoctorTile = 1001;
inline constexpr int kReservationTile = 1002;
inline constexpr int kPatientsTile = 1003;
inline constexpr int kPhoneDoctorTile = 1004;
inline constexpr int kNewsTile = 1005;
inline constexpr int kClinicGuideTile = 1006;
inline constexpr int kPharmaTile = 1007;
inline constexpr int kCheckBookTile = 1008;
inline constexpr int kLiteratureTile = 1009;
inline constexpr int kDoctorOneDayTile = 1010;
inline constexpr int kCircleTile = 1011;
inline constexpr int kJobsTile = 1012;
inline constexpr int kVideoTile = 1013;
inline constexpr int kMoreTile = 1014;
inline constexpr int kLastTile = 1014;
// The tiles of doctorOwnView: the clinic's own services.
inline constexpr int kLastClinicTile = 1004;

// The banner pager, and its pages from kFirstBannerPage on.
inline constexpr int kBannerPager = 400;
inline constexpr int kFirstBannerPage = 200;

// The gate alerts.
inline constexpr int kCertifyAlert = 300;
inline constexpr int kCertifyingAlert = 301;
inline constexpr int kExpertCertifyAlert = 1101;
inline constexpr int kApplyReservationAlert = 302;
inline constexpr int kApplyPhoneDoctorAlert = 303;
inline constexpr int kApplyFamilyDoctorAlert = 304;

// Pictures.
inline constexpr const char* kBackground = "home_bg";
inline constexpr const char* kDotNormal = "customPageControl_normal";
inline constexpr const char* kDotSelected = "customPageControl_select";

// Analytics events: the tiles by tag from 1000 on, then the alerts' buttons.
inline constexpr const char* kTileEvents[] = {"question",          "familydoctor", "registration",  "casecontrol",
                                              "Calldoctor",        "Medicalinformation", "clinicalguideline",
                                              "pharmacopeia",      "manualcheck",  "medicalliterature",
                                              "DoctorLife",        "DoctorCircle", "zhaopin",       "Medicalvideo",
                                              "more"};
inline constexpr const char* kGoCertifyEvent = "gocertification";
inline constexpr const char* kCancelCertifyEvent = "cancelrz";
inline constexpr const char* kOpenEvent = "open";
inline constexpr const char* kCancelOpenEvent = "cancelkt";
// A banner tap: this followed by the banner's place in the list, from 0.
inline constexpr const char* kBannerEventPrefix = "pic";

// My clinic's row events, by row.
inline constexpr const char* kMyClinicEvents[] = {"questionkt", "ktregistration", "ktCalldoctor", "ktfamilydoctor"};

// The order columns: the tab buttons from this tag on (up to four columns are marked).
inline constexpr int kFirstColumnButton = 100;
inline constexpr int kLastColumnButton = 103;
// Posted after an order changed: every order list loads page 1 again.
inline constexpr const char* kReloadReservation = "reloadReservation";

// The appointment-slot introduction: its apply button's event and its certification alerts
// (an expert not yet verified gets kExpertCertifyAlert).
inline constexpr const char* kApplyReservationEvent = "applyadd";
inline constexpr int kIntroCertifyingAlert = 100;
inline constexpr int kIntroCertifyAlert = 101;

// The apply buttons of the family-doctor and phone-doctor introductions.
inline constexpr const char* kApplyFamilyDoctorEvent = "applyfamilydoc";
inline constexpr const char* kApplyPhoneDoctorEvent = "applyteledoc";

}  // namespace ClinicKeys
