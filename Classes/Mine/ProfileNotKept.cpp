/*
 * Joins the write failures noted before the main loop runs the posted block into one alert; the
 * first note posts it, later ones return at once.
 */
#include "Mine/ProfileNotKept.h"

#include <cerrno>

#include "Mine/MineTexts.h"
#include "Tool/ScreenMessage.h"
#include "base/RunLoop.h"
#include "base/Storage.h"

namespace {

// The first failure of the change not yet told; 0 for none.
int untold = 0;

}  // namespace

void ProfileNotKept::note(int error) {
  if (untold != 0) return;
  // 0 means nothing is pending, so an error of 0 is held as EIO.
  untold = error != 0 ? error : EIO;
  base::RunLoop::main().post([] {
    namespace texts = MineTexts::ProfileNotKept;
    const int first = untold;
    untold = 0;
    ScreenMessage::showMessage(base::storage::wordsFor(base::storage::writeFaultOf(first), texts::kFullText,
                                                       texts::kLastingText, texts::kNotNowText));
  });
}
