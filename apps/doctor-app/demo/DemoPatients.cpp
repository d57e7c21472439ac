#include "demo/DemoPatients.h"

#include <mutex>
#include <utility>

#include "demo/DemoStore.h"
#include "net/DemoServer.h"
#include "net/FormEncoding.h"

namespace {

// The demo patient's server id and the group the demo puts him in at first.
constexpr const char* kPatientId = "3001";
constexpr const char* kFirstGroup = "1";

std::string parameter(const net::form::Pairs& parameters, const char* name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

}  // namespace

void DemoPatients::answerPatientGroups(net::DemoServer& server, const std::shared_ptr<DemoStore>& store) {
  // The server answers on its own threads: the group is read and written under a lock.
  auto mutex = std::make_shared<std::mutex>();
  auto groupOf = [store](const std::string& uid) {
    const std::string kept = base::stringMember(store ? store->section(kGroupsSection) : base::Value(), uid);
    return !kept.empty() ? kept : uid == kPatientId ? std::string(kFirstGroup) : std::string();
  };
  server.answer("index.interface.php?a=chat&m=patientHome", [mutex, groupOf](const net::form::Pairs& parameters) {
    std::lock_guard lock(*mutex);
    const std::string gid = groupOf(parameter(parameters, "uid"));
    if (gid.empty()) return base::Value{{"code", 1}, {"msg", "没有这个患者"}};
    return base::Value{{"code", 0}, {"msg", ""}, {"data", {{"gid", gid}, {"sex", "2"}, {"age", "45"}}}};
  });
  server.answer("index.interface.php?a=chat&m=groupUserEdit", [mutex, store, groupOf](const net::form::Pairs& parameters) {
    std::lock_guard lock(*mutex);
    const std::string uid = parameter(parameters, "uid");
    const std::string gid = groupOf(uid);
    if (gid.empty()) return base::Value{{"code", 1}, {"msg", "没有这个患者"}};
    if (parameter(parameters, "lastgid") != gid) return base::Value{{"code", 1}, {"msg", "患者已不在原分组"}};
    base::Value groups = store ? store->section(kGroupsSection) : base::Value();
    if (!groups.is_object()) groups = base::Value::object();
    groups[uid] = parameter(parameters, "newgid");
    if (store) store->save(kGroupsSection, std::move(groups));
    return base::Value{{"code", 0}, {"msg", "修改成功"}};
  });
  server.answer("index.interface.php?a=chat&m=groupList", [](const net::form::Pairs&) {
    return base::Value{{"code", 0},
                       {"msg", ""},
                       {"data", {{{"id", "1"}, {"name", "高血压"}}, {{"id", "2"}, {"name", "糖尿病"}}, {{"id", "3"}, {"name", "随访"}}}}};
  });
}

