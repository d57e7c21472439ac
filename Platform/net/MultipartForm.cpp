#include "net/MultipartForm.h"

#include <cstdio>
#include <random>

namespace net {

namespace {

// A name or file name goes inside a quoted header value: quotes and line ends are
// escaped as browsers escape them, so no value can start a header of its own.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') {
      out += "%22";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string withoutLineEnds(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

MultipartForm::MultipartForm() {
  std::random_device random;
  char text[32];
  std::snprintf(text, sizeof(text), "Boundary+%08X%08X", random(), random());
  boundary_ = text;
}

void MultipartForm::appendField(const std::string& name, const std::string& value) { fields_.emplace_back(name, value); }

void MultipartForm::appendFields(const base::Value& parameters) {
  if (!parameters.is_object()) return;
  for (const auto& [key, value] : parameters.items()) appendField(key, base::stringValue(value));
}

void MultipartForm::appendFile(FilePart part) { files_.push_back(std::move(part)); }

std::string MultipartForm::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

std::string MultipartForm::body() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    out += "--" + boundary_ + "\r\n";
    out += "Content-Disposition: form-data; name=" + quoted(name) + "\r\n\r\n";
    out += value + "\r\n";
  }
  for (const auto& part : files_) {
    out += "--" + boundary_ + "\r\n";
    out += "Content-Disposition: form-data; name=" + quoted(part.name) + "; filename=" + quoted(part.fileName) + "\r\n";
    out += "Content-Type: " + withoutLineEnds(part.contentType) + "\r\n\r\n";
    out += part.bytes + "\r\n";
  }
  out += "--" + boundary_ + "--\r\n";
  return out;
}

}  // namespace net
