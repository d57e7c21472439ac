#pragma once
// What a PDF's download task holds, for the guides and the literature full texts alike:
// the address, the folder and file name it goes to, the local file of a download record,
// how far it came and its state; and how the downloader's progress and end, or a record read
// back, move them. Only the task writes how far it came and its state; screens and set-up
// code ask it.

#include <optional>
#include <string>

#include "base/Storage.h"

struct DownloadTask {
  enum State { Idle = 0, Downloading = 1, Done = 2, Failed = 3 };

  std::string downloadurl = {};
  std::string pathToFile = {};
  std::string taskName = {};
  // The local file of a download record, for the download lists.
  std::string fileUrl = {};

  // How far the download came, 0 to 1.
  double progress() const { return progress_; }
  // One of the four states, always.
  int state() const { return state_; }
  // What of the phone's storage made the last download fail (no room, a condition that lasts, one
  // that may pass); nothing when it did not fail, or failed for the network or the server.
  std::optional<base::storage::WriteFault> failedInStorage() const {
    return state_ == Failed ? storageFault_ : std::nullopt;
  }

  // A step of progress, at the downloader's single precision.
  void progressed(float reported) {
    progress_ = static_cast<double>(reported);
    state_ = Downloading;
  }
  // The downloader's error, which comes just before a failed end: what of the storage it met.
  void stopped(std::optional<base::storage::WriteFault> storageFault) { storageFault_ = storageFault; }
  // The end: done at exactly 1, or failed where it stopped.
  void finished(bool success) {
    state_ = success ? Done : Failed;
    if (state_ == Done) progress_ = 1.0;
  }
  // No download yet.
  void reset() {
    progress_ = 0;
    state_ = Idle;
    storageFault_.reset();
  }
  // What a download record kept: its progress, at single precision, and its state; a state
  // outside the four counts as idle, and a progress of exactly 1 as done.
  void restore(float recorded, int recordedState) {
    progress_ = static_cast<double>(recorded);
    state_ = recordedState < Idle || recordedState > Failed ? Idle : recordedState;
    if (progress_ == 1.0) state_ = Done;
    storageFault_.reset();
  }

 protected:
  // The task models' own start, pause and hand-over.
  // A start: downloading on from how far it came.
  void started() {
    state_ = Downloading;
    storageFault_.reset();
  }
  // A pause: idle, keeping how far it came.
  void paused() { state_ = Idle; }
  // The download of `running`, a task of the same file, goes on here: its state and progress.
  void tookOver(const DownloadTask& running) {
    progress_ = running.progress_;
    state_ = running.state_;
    storageFault_ = running.storageFault_;
  }

 private:
  double progress_ = 0;
  int state_ = Idle;
  std::optional<base::storage::WriteFault> storageFault_;
};
