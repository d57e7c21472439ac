#pragma once
// What the demo server keeps between runs of the application: one JSON file in the sandbox
// home with a section per piece of the demo ("accounts", "uploads", ...). The file is
// written whole after each change, atomically and readable by its owner only; a missing
// file reads as empty, and so does a corrupt one, with a log line. Addresses of the demo
// server itself are kept without its host and port, which change from run to run. The file
// stands for the server's own disk: a full phone does not stop its writes.
// Safe to use from the server's threads.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "base/Value.h"

class DemoStore {
 public:
  static constexpr const char* kFileName = "demo-server.json";
  // Stands for the demo server's root address in the file and in reply files.
  static constexpr const char* kRootMark = "demo-server:/";

  // `value` with every text that starts with kRootMark starting with `rootURL` instead.
  static base::Value resolved(const base::Value& value, const std::string& rootURL);

  // Reads `file` at once; `rootURL` ("http://127.0.0.1:PORT/") is the running server's.
  DemoStore(std::filesystem::path file, std::string rootURL);

  // The section as last saved, or null.
  base::Value section(const std::string& name) const;
  // Replaces the section and writes the file; false (logged) when it cannot be written.
  bool save(const std::string& name, base::Value value);
  // Changes the section in place, with no other change between the reading and the writing,
  // and writes the file when `change` answers that it changed something; `change` must not
  // call the store. False when the file cannot be written.
  bool update(const std::string& name, const std::function<bool(base::Value&)>& change);

  // A list of ids kept per owner in a section ({"OWNER": {"LIST": [ids]}}), as the pieces
  // keep what each doctor collected, praised or delivered.
  bool listHolds(const std::string& name, const std::string& owner, const char* list, const std::string& id) const;
  // Puts the id into the list or takes it out, and saves; false when it was already so.
  bool mark(const std::string& name, const std::string& owner, const char* list, const std::string& id, bool on);

  const std::filesystem::path& file() const { return file_; }

 private:
  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::string rootURL_;
  base::Value sections_ = base::Value::object();
};
