#pragma once
// A write of the log-in that failed (the doctor's record, the remembered password, the
// session's password): the log-in holds until the application ends, and the doctor hears it
// once a run, when it fails, in the words of what the write met (no room, a condition that lasts,
// one that may pass).

namespace LoginNotKept {

// `error`: what the failed write left in errno.
void tell(int error);

}  // namespace LoginNotKept
