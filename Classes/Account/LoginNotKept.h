#pragma once
// A write of the log-in that failed (the doctor's record, the remembered password, the
// session's password): the log-in holds until the application ends, and the doctor hears it
// once a run, when it fails, in words that name storage (a full one when that is why).

namespace LoginNotKept {

// `error`: what the failed write left in errno.
void tell(int error);

}  // namespace LoginNotKept
