/*
 * Reduces a request to a path and a selector, leaving out its other parameters, so that requests
 * for one operation compare equal. of() builds the route from a request and parse() from a written
 * key; both shorten the path in the same way.
 */
#include "net/ApiRoute.h"

namespace net {

namespace {

const std::string* lookup(std::string_view name, const form::Pairs& query, const form::Pairs& form) {
  if (const std::string* value = form::find(query, name)) return value;
  return form::find(form, name);
}

// The path under the API base, or the whole path without its leading "/".
std::string routePath(std::string_view path) {
  // "/app/1.1/club/x.php" becomes "club/x.php", and "//x.php" outside the base becomes "x.php".
  if (path.starts_with(ApiRoute::kApiBasePath)) {
    path.remove_prefix(ApiRoute::kApiBasePath.size());
  } else {
    while (path.starts_with('/')) path.remove_prefix(1);
  }
  return std::string(path);
}

}  // namespace

ApiRoute ApiRoute::of(std::string_view requestPath, const form::Pairs& query, const form::Pairs& form) {
  ApiRoute route;
  route.path = routePath(requestPath);

  auto pair = [](std::string_view name, const std::string& value) { return std::string(name) + "=" + value; };
  // The first name found decides: with "command" present, "c" and "a" are ignored. "c" is tried
  // before "a" because "a" is its second part; only without "c" does "a" lead, with "m" after it.
  if (const auto* command = lookup("command", query, form)) {
    route.selector = pair("command", *command);
  } else if (const auto* c = lookup("c", query, form)) {
    route.selector = pair("c", *c);
    if (const auto* a = lookup("a", query, form)) route.selector += "&" + pair("a", *a);
  } else if (const auto* a = lookup("a", query, form)) {
    route.selector = pair("a", *a);
    if (const auto* m = lookup("m", query, form)) route.selector += "&" + pair("m", *m);
  } else if (const auto* func = lookup("func", query, form)) {
    route.selector = pair("func", *func);
  }
  return route;
}

ApiRoute ApiRoute::parse(std::string_view key) {
  auto mark = key.find('?');
  ApiRoute route;
  // Without a "?" the mark is npos, and substr() takes the whole key.
  route.path = routePath(key.substr(0, mark));
  // Only the first "?" divides the key; later ones stay in the selector.
  if (mark != std::string_view::npos) route.selector = std::string(key.substr(mark + 1));
  return route;
}

}  // namespace net
