#pragma once
// A multipart/form-data body: plain fields first, then file parts, each kind in the
// order added.

#include <string>
#include <vector>

#include "base/Value.h"

namespace net {

struct FilePart {
  std::string name;
  std::string fileName;
  std::string contentType;
  std::string bytes;
};

class MultipartForm {
 public:
  MultipartForm();

  void appendField(const std::string& name, const std::string& value);
  // The members of an object as fields, in insertion order, printed as "%@" does.
  void appendFields(const base::Value& parameters);
  void appendFile(FilePart part);

  const std::string& boundary() const { return boundary_; }
  // "multipart/form-data; boundary=..."
  std::string contentType() const;
  std::string body() const;

 private:
  std::string boundary_;
  std::vector<std::pair<std::string, std::string>> fields_;
  std::vector<FilePart> files_;
};

}  // namespace net
