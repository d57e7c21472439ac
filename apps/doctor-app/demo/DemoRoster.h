#pragma once
// The people of the embedded demo server, written once: the demo doctor, the colleagues (the
// other demo accounts among them) and the expert, each with the name, title, department,
// hospital, city and mobile number that every piece of the demo shows for that id. 陈明
// (10088) and 赵示例 (10089) are demo accounts and colleagues both.

#include <span>
#include <string>
#include <string_view>

struct DemoPerson {
  const char* id;
  const char* name;
  const char* job;
  const char* subject;
  const char* hospital;
  const char* city;
  const char* mobile;
  int sex;  // 1 a man
  int posts;
  const char* synopsis;
};

namespace DemoRoster {

inline constexpr const char* kDemoDoctor = "10086";
inline constexpr const char* kClosedClinicDoctor = "10088";
inline constexpr const char* kUncertifiedDoctor = "10089";
inline constexpr const char* kExpert = "19999";

// The colleagues, in the order the relation list gives them: the four the chats know (their
// cards open from a chat), then those from 10001.
std::span<const DemoPerson> colleagues();
// The colleague `id`, or null.
const DemoPerson* colleague(std::string_view id);
// Anybody of the demo: the demo doctor, a colleague or the expert; null for nobody.
const DemoPerson* person(std::string_view id);
// The name of `id`, empty for nobody.
std::string nameOf(std::string_view id);

}  // namespace DemoRoster
