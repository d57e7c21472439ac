#include "net/MultipartForm.h"

#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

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
  std::vector<std::string> heads;
  heads.reserve(fields_.size() + files_.size());
  for (const auto& [name, value] : fields_)
    heads.push_back("--" + boundary_ + "\r\nContent-Disposition: form-data; name=" + quoted(name) + "\r\n\r\n");
  for (const auto& part : files_)
    heads.push_back("--" + boundary_ + "\r\nContent-Disposition: form-data; name=" + quoted(part.name) +
                    "; filename=" + quoted(part.fileName) + "\r\nContent-Type: " + withoutLineEnds(part.contentType) +
                    "\r\n\r\n");
  const std::string_view lineEnd = "\r\n";
  const std::string end = "--" + boundary_ + "--\r\n";
  // The body is made at its whole size first: a file part's bytes are copied once, into it.
  std::size_t size = end.size();
  for (const auto& head : heads) size += head.size() + lineEnd.size();
  for (const auto& [name, value] : fields_) size += value.size();
  for (const auto& part : files_) size += part.bytes.size();
  std::string out;
  out.reserve(size);
  auto head = heads.begin();
  for (const auto& [name, value] : fields_) ((out += *head++) += value) += lineEnd;
  for (const auto& part : files_) ((out += *head++) += part.bytes) += lineEnd;
  out += end;
  return out;
}

}  // namespace net
