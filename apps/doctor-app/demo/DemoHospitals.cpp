/*
 * Reads both hospital sources once when the route is installed, then answers each request from the
 * copies held by the handler, choosing by region id and falling back to the general reply.
 */
#include "demo/DemoHospitals.h"

#include "base/Files.h"
#include "base/Log.h"
#include "net/DemoServer.h"

namespace {

base::Value readJson(const std::filesystem::path& file) {
  auto text = base::files::read(file);
  if (!text) return {};
  return base::parseJson(*text);
}

}  // namespace

base::Value DemoHospitals::reply(const net::form::Pairs& parameters, const base::Value& byRegion,
                                 const base::Value& fallback) {
  const std::string* region = net::form::find(parameters, "province_id");
  // A request without a region is looked up under an empty name, and an entry that is no array
  // counts as absent.
  if (const base::Value& hospitals = base::member(byRegion, region ? *region : std::string()); hospitals.is_array())
    return {{"code", 0}, {"msg", "获取成功"}, {"data", hospitals}};
  return fallback;
}

void DemoHospitals::install(net::DemoServer& server) {
  const base::Value byRegion = readJson(server.folder() / "hospitals.json");
  // This empty list stands unless the reply file parses to an object, so the fallback is an object
  // either way.
  base::Value fallback = {{"code", 0}, {"msg", "获取成功"}, {"data", base::Value::array()}};
  if (auto file = net::DemoServer::replyFile(server.folder(), "club/doctorApp.interface.php", "command=getHospital"))
    if (base::Value general = readJson(*file); general.is_object()) fallback = std::move(general);
  if (!byRegion.is_object()) base::logError() << "demo: no hospitals by region";
  // The lists are read once here; the server's thread only reads these copies.
  server.answer(kRoute, [byRegion, fallback](const net::form::Pairs& parameters) {
    return reply(parameters, byRegion, fallback);
  });
}
