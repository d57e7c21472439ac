/*
 * Keeps feedback messages as one JSON array in a file that is read back in full and rewritten in
 * full on each send. Sending takes what messages() returns, adds the new text stamped with the
 * wall clock, and replaces the file in one atomic write. No message is held in memory, so the file
 * is the single record, and the order of the array is the order of sending.
 */
#include "services/Feedback.h"

#include <cerrno>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/SandboxScoped.h"
#include "base/Text.h"
#include "base/Value.h"
#include "services/FeedbackViewController.h"
#include "ui/NavigationController.h"

namespace services {

std::shared_ptr<Feedback> Feedback::shared() {
  static base::SandboxScoped<Feedback> scoped;
  return scoped.get([] { return std::shared_ptr<Feedback>(new Feedback()); });
}

std::filesystem::path Feedback::file() const { return base::paths::library() / "Feedback.json"; }

std::shared_ptr<ui::ViewController> Feedback::feedbackViewController() {
  return ui::NavigationController::create(FeedbackViewController::create());
}

std::vector<Feedback::Message> Feedback::messages() const {
  auto bytes = base::files::read(file(), base::files::SizeCap::Record);
  if (!bytes) return {};
  base::Value stored = base::parseJson(*bytes);
  if (stored.is_discarded() || !stored.is_array()) {
    base::logOnce(base::LogLevel::Warning, "feedback:" + file().string(), "feedback: " + file().string() + " is damaged");
    return {};
  }
  std::vector<Message> out;
  for (const auto& entry : stored) out.push_back({base::stringMember(entry, "text"), base::doubleValue(base::member(entry, "time"))});
  return out;
}

bool Feedback::send(const std::string& text) {
  if (base::text::isBlank(text)) return false;
  base::Value stored = base::Value::array();
  for (const auto& m : messages()) stored.push_back({{"text", m.text}, {"time", m.time}});
  stored.push_back({{"text", text}, {"time", base::Clock::current().wallNow()}});
  // The replace handler puts a substitute character for invalid UTF-8, where the default one would
  // throw.
  if (!base::files::writeAtomically(file(), stored.dump(2, ' ', false, base::Value::error_handler_t::replace))) {
    // Logging may change errno, so it is saved across the call: the feedback screen picks its
    // words by it.
    const int failure = errno;
    base::logError() << "feedback: cannot store the message";
    errno = failure;
    return false;
  }
  return true;
}

}  // namespace services
