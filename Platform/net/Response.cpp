/*
 * Reduces a Content-Type header to its bare media type: " Text/HTML ; charset=utf-8" gives
 * "text/html". Without a ";" the find yields npos and substr keeps the whole value.
 */
#include "net/Response.h"

#include <algorithm>
#include <cctype>

namespace net {

std::string Response::contentType() const {
  std::string type = header("Content-Type");
  type = type.substr(0, type.find(';'));
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
  type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return type;
}

}  // namespace net
