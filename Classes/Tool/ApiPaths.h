#pragma once
// The scripts of the API server and of the club and picture hosts, each named once: the API
// files build their requests on these, and the session client's offline rule names the
// operations that write by them. A script serves many operations, picked by `command`, by
// `a` with `m`, by `c` with `a` or by `func`.

#include <string>
#include <string_view>

#include "net/FormEncoding.h"

namespace ApiPaths {

// Under the API base address.
inline constexpr std::string_view kDoctorApp = "club/doctorApp.interface.php";  // account, profile, questions
inline constexpr std::string_view kYuyueApp = "club/yuyueApp.interface.php";    // clinic appointments
inline constexpr std::string_view kPhoneApp = "club/phoneApp.interface.php";    // telephone consultations
inline constexpr std::string_view kQdApp = "club/qdApp.interface.php";          // daily sign-in
inline constexpr std::string_view kPointApp = "club/pointApp.interface.php";    // points
inline constexpr std::string_view kFamilyOpen = "family/open.interface.php";    // family doctor
inline constexpr std::string_view kFamily = "family/family.interface.php";      // family-doctor orders
inline constexpr std::string_view kIndex = "index.interface.php";  // chat, friends, circle, literature
inline constexpr std::string_view kNews = "zixun/index.interface.php";
inline constexpr std::string_view kJobList = "zhaopin/index.interface.php";
inline constexpr std::string_view kJobDetail = "zhaopin/detailenter.interface.php";
inline constexpr std::string_view kJobCollections = "zhaopin/shoucang.interface.php";
inline constexpr std::string_view kJobDeliverResume = "zhaopin/deliverresume.interface.php";
inline constexpr std::string_view kJobShowResume = "zhaopin/show_resume.interface.php";
inline constexpr std::string_view kJobResume = "zhaopin/resumeU.interface.php";
inline constexpr std::string_view kJobResumeVisible = "zhaopin/is_resume.interface.php";
inline constexpr std::string_view kJobCollectedList = "zhaopin/jobcollection.interface.php";
inline constexpr std::string_view kJobDelivered = "zhaopin/returned.interface.php";
inline constexpr std::string_view kJobSearch = "zhaopin/searchTitle.interface.php";
inline constexpr std::string_view kHandbook = "shouce/index.interface.php";

// On the API host, outside the base address: the invitation, and a guide's PDF.
inline constexpr std::string_view kInvitation = "/app/other/index.interface.php";
inline constexpr std::string_view kGuideDownload = "/app/1.0/shouce/index.interface.php";
// On the clinic site: the doctor's page a patient opens from a share, with the doctor's pid as `did`.
inline constexpr std::string_view kDoctorShare = "index.php?r=doctor/share";

// On the club host: the picture upload and the version check.
inline constexpr std::string_view kClubScript = "doctorApp.interface.php";
// On the picture host.
inline constexpr std::string_view kPictureUpload = "upload.php?from=quorin";
// On the expert service: its verification request, whose sign follows the address.
inline constexpr std::string_view kExpertVerify = "club_doctor.php?action=add_expert_verify&source=club&sign=";

// A script with the query that picks its operation: route(kIndex, "a=chat&m=groupInit").
std::string route(std::string_view script, std::string_view selector);

// `script` on a host's address, with exactly one "/" between them.
std::string onHost(const std::string& host, std::string_view script);

// `address` with the query `pairs` added after what it holds, in their order, each name and
// value escaped as a part of a query (RFC 3986): a value from outside ("1&userid=2", "9#top")
// never adds a parameter, a fragment or a path. Every address the application writes a value
// into is made here.
std::string withQuery(const std::string& address, const net::form::Pairs& pairs);

}  // namespace ApiPaths
