#pragma once
// What the demo server keeps between runs of the application: one JSON file in the sandbox
// home with a section per piece of the demo ("accounts", "uploads", ...). The file is
// written whole after each change, atomically and readable by its owner only; a missing
// file reads as empty, and so does a corrupt one, with a log line. Addresses of the demo
// server itself are kept without its host and port, which change from run to run. The file
// stands for the server's own disk: a full phone does not stop its writes.
// A server keeps what it accepts before it answers: a change holds only once the file is
// written, and one the file cannot take (a disk that is really full, a file or folder that
// takes no write) leaves the store as it was, and the route that asked for it answers
// notKept() instead of its success. Safe to use from the server's threads.

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/Value.h"

class DemoStore {
 public:
  static constexpr const char* kFileName = "demo-server.json";
  // Stands for the demo server's root address in the file and in reply files.
  static constexpr const char* kRootMark = "demo-server:/";
  // What a route answers when the change it was asked for cannot be kept: what a service
  // whose disk fails answers, a refusal the application shows, never the success.
  static constexpr int kNotKeptCode = 5;
  static constexpr const char* kNotKeptText = "服务器繁忙，请稍后再试";
  static base::Value notKept();

  // What a change of a list came to.
  enum class Mark { Changed, AlreadySo, NotKept };

  // `value` with every text that starts with kRootMark starting with `rootURL` instead.
  static base::Value resolved(const base::Value& value, const std::string& rootURL);

  // Reads `file` at once; `rootURL` ("http://127.0.0.1:PORT/") is the running server's.
  DemoStore(std::filesystem::path file, std::string rootURL);

  // The section as last saved, or null.
  base::Value section(const std::string& name) const;
  // Replaces the section and writes the file; false (logged, and the section as it was) when
  // it cannot be written.
  bool save(const std::string& name, base::Value value);
  // Changes the section, with no other change between the reading and the writing, and writes
  // the file when `change` answers that it changed something; `change` must not call the
  // store. False, and nothing changed, when the file cannot be written.
  bool update(const std::string& name, const std::function<bool(base::Value&)>& change);
  // The sections a change of several is given. Each is copied from the store the first time
  // the change asks for it by name, so a change costs what it touches, and every section it
  // asked for is what the store takes back from it: none it changed can be left behind.
  class Sections {
   public:
    base::Value& operator[](const std::string& name);

   private:
    friend class DemoStore;
    explicit Sections(const base::Value& kept) : kept_(kept) {}
    const base::Value& kept_;
    // A node each, so that a section the change holds stays put while it asks for another.
    std::map<std::string, base::Value> taken_;
  };
  // The same for a change of several sections together, kept in one write: all of it or none.
  bool updateSections(const std::function<bool(Sections& sections)>& change);

  // A list of ids kept per owner in a section ({"OWNER": {"LIST": [ids]}}), as the pieces
  // keep what each doctor collected, praised or delivered.
  bool listHolds(const std::string& name, const std::string& owner, const char* list, const std::string& id) const;
  // Puts the id into the list or takes it out, and saves.
  Mark mark(const std::string& name, const std::string& owner, const char* list, const std::string& id, bool on);
  // The same for several ids, in one write: Changed when any of them changed.
  Mark mark(const std::string& name, const std::string& owner, const char* list, const std::vector<std::string>& ids,
            bool on);
  // Puts the id into the owner's list in `section` (as `mark` keeps it) or takes it out, in
  // memory only, for a change made through update(); whether it changed anything.
  static bool markIn(base::Value& section, const std::string& owner, const char* list, const std::string& id, bool on);

  // A map kept in a section by owner (a doctor's id, a question's), each value read by `read`;
  // and the map as the section keeps it, each value written by `write`.
  template <typename T, typename Read>
  static std::map<std::string, T> mapOf(const base::Value& kept, Read read) {
    std::map<std::string, T> out;
    if (kept.is_object())
      for (const auto& [owner, value] : kept.items()) out[owner] = read(value);
    return out;
  }
  template <typename T, typename Write>
  static base::Value valueOf(const std::map<std::string, T>& kept, Write write) {
    base::Value out = base::Value::object();
    for (const auto& [owner, value] : kept) out[owner] = write(value);
    return out;
  }

  // A route's change of `kept` (what a piece of the demo keeps, guarded by `mutex`), made and
  // answered by `reply`: kept by `write` (under the lock) before it is answered as taken; one that
  // cannot be kept is undone and answered notKept(). The caller makes one change at a time.
  template <typename Kept, typename Reply, typename Write>
  static base::Value keepChange(std::mutex& mutex, Kept& kept, Reply reply, Write write) {
    Kept before;
    {
      std::lock_guard lock(mutex);
      before = kept;
    }
    base::Value answered = reply();
    if (base::intValue(base::member(answered, "code")) != 0) return answered;
    std::lock_guard lock(mutex);
    if (write()) return answered;
    kept = std::move(before);
    return notKept();
  }

  const std::filesystem::path& file() const { return file_; }

 private:
  // Writes `sections` whole; under the lock.
  bool write(const base::Value& sections) const;

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::string rootURL_;
  base::Value sections_ = base::Value::object();
};
