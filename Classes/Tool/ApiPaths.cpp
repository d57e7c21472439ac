/*
 * Joins scripts, hosts and queries into addresses; escaping happens only in withQuery(), so
 * route() and onHost() take their text as it stands.
 */
#include "Tool/ApiPaths.h"

std::string ApiPaths::route(std::string_view script, std::string_view selector) {
  std::string path;
  path.reserve(script.size() + 1 + selector.size());
  path.append(script).append(1, '?').append(selector);
  return path;
}

std::string ApiPaths::withQuery(const std::string& address, const net::form::Pairs& pairs) {
  return net::form::appendQuery(address, net::form::encode(pairs));
}

std::string ApiPaths::onHost(const std::string& host, std::string_view script) {
  std::string address = host;
  // "h" and "h/" both give "h/script"; an empty host gives the script alone.
  if (!address.empty() && address.back() != '/') address += '/';
  address.append(script);
  return address;
}
