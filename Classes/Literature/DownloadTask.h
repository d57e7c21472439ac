#pragma once
// What a PDF's download task holds, for the guides and the literature full texts alike:
// the address, the folder and file name it goes to, the local file of a download record,
// how far it came and its state; and how the downloader's progress and end, or a record read
// back, move them. Only the task writes them; screens and set-up code ask it.

#include <string>

struct DownloadTask {
  enum State { Idle = 0, Downloading = 1, Done = 2, Failed = 3 };

  std::string downloadurl = {};
  std::string pathToFile = {};
  std::string taskName = {};
  // The local file of a download record, for the download lists.
  std::string fileUrl = {};
  double progress = 0;
  int state = Idle;

  // A step of progress, at the downloader's single precision.
  void progressed(float reported) {
    progress = static_cast<double>(reported);
    state = Downloading;
  }
  // The end: done at exactly 1, or failed where it stopped.
  void finished(bool success) {
    state = success ? Done : Failed;
    if (state == Done) progress = 1.0;
  }
  // No download yet.
  void reset() {
    progress = 0;
    state = Idle;
  }
  // What a download record kept: its progress, at single precision, and its state; a state
  // outside the four counts as idle, and a progress of exactly 1 as done.
  void restore(float recorded, int recordedState) {
    progress = static_cast<double>(recorded);
    state = recordedState < Idle || recordedState > Failed ? Idle : recordedState;
    if (progress == 1.0) state = Done;
  }
};
