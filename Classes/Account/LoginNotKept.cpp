/*
 * Shows one alert when storing the log-in fails, choosing its words from the errno value it is
 * given.
 */
#include "Account/LoginNotKept.h"

#include <memory>
#include <utility>

#include "Account/AccountTexts.h"
#include "Tool/ScreenMessage.h"
#include "base/SandboxScoped.h"
#include "base/Storage.h"

namespace LoginNotKept {

void tell(int error) {
  static base::SandboxScoped<bool> told;
  // std::exchange sets the flag while reading it: the first call gets false and goes on, later
  // ones get true and return.
  if (std::exchange(*told.get([] { return std::make_shared<bool>(false); }), true)) return;
  ScreenMessage::showMessage(base::storage::wordsFor(base::storage::writeFaultOf(error),
                                                     AccountTexts::kRecordNotKeptFullText,
                                                     AccountTexts::kRecordNotKeptText, AccountTexts::kRecordNotKeptNowText));
}

}  // namespace LoginNotKept
