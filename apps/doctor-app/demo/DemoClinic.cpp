#include "demo/DemoClinic.h"

#include <memory>

#include "base/Files.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"

namespace {

// The first and second demo doctors (DemoAccounts).
constexpr const char* kOpenClinicPid = "10086";
constexpr const char* kClosedClinicPid = "10088";

// Question area not open, appointment slots and phone doctor not open, family doctor not open.
constexpr DemoClinic::State kNothingOpen{0, 0, 0, 5};

}  // namespace

DemoClinic::DemoClinic() {
  byDoctor_[kOpenClinicPid] = {1, 2, 2, 1};
  // Its family-doctor application was refused.
  byDoctor_[kClosedClinicPid] = {0, 0, 0, 2};
}

void DemoClinic::install(net::DemoServer& server) {
  auto clinic = std::make_shared<DemoClinic>();
  server.answer(kBannerRoute, [folder = server.folder(), root = server.rootURL()](const net::form::Pairs&) {
    return bannerReply(folder, root);
  });
  server.answer(kStateRoute, [clinic](const net::form::Pairs& parameters) { return clinic->stateReply(parameters); });
}

base::Value DemoClinic::bannerReply(const std::filesystem::path& folder, const std::string& rootURL) {
  const auto file = net::DemoServer::replyFile(folder, "club/doctorApp.interface.php", "command=banner");
  if (!file) return nullptr;
  const auto text = base::files::read(*file);
  if (!text) return nullptr;
  return DemoStore::resolved(base::parseJson(*text), rootURL);
}

base::Value DemoClinic::stateReply(const net::form::Pairs& parameters) {
  const std::string* userid = net::form::find(parameters, "userid");
  State state = kNothingOpen;
  {
    std::lock_guard lock(mutex_);
    if (userid)
      if (auto found = byDoctor_.find(*userid); found != byDoctor_.end()) state = found->second;
  }
  return {{"code", 0},
          {"msg", "获取成功"},
          {"data",
           {{"dati", state.dati}, {"yuyue", state.yuyue}, {"phone", state.phone}, {"family", state.family}, {"iszj", 0}}}};
}
