#pragma once
// A profile change the service took whose records on the phone could not be saved: the change
// is held for the run (PersonalInfo, DoctorInfo), and the doctor hears, once a change, that it
// is not kept on the phone, in the words of what the first failed write met.

class ProfileNotKept {
 public:
  // `error`: what the failed write left in errno. Notes of one change, before the run loop turns,
  // make one alert, told by the first.
  static void note(int error);
};
