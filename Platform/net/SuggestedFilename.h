#pragma once
// The file name an answer suggests for what it carries: the name of its Content-Disposition
// header ("filename*=UTF-8''..." before "filename=..."), else the last piece of the address's
// path, percent-escapes undone; empty when neither names one. The name is as the server
// gave it: a caller that writes it into a folder must still refuse "/" and "..".

#include <string>

#include "net/Response.h"

namespace net {

std::string suggestedFilename(const std::string& contentDisposition, const std::string& url);
std::string suggestedFilename(const Response& response);

}  // namespace net
