#pragma once
// The demo doctor's patients and their groups, as the chat's drawer reads and changes them.

#include <memory>

class DemoStore;

namespace net {
class DemoServer;
}

class DemoPatients {
 public:
  // The patient's group: "patientHome" answers the group the demo patient is in ("高血压",
  // group 1, at first; the groups are those of "groupList"), "groupUserEdit" moves the
  // patient when the old group is the one the demo keeps. Kept in `store`'s section
  // kGroupsSection, so the tick moves for the next run too.
  static constexpr const char* kGroupsSection = "patientGroups";
  static void answerPatientGroups(net::DemoServer& server, const std::shared_ptr<DemoStore>& store);
};
