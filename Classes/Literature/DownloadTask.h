#pragma once
// What a PDF's download task holds, for the guides and the literature full texts alike:
// the address, the folder and file name it goes to, the local file of a download record,
// how far it came and its state; and how the downloader's progress and end, or a record read
// back, move them. Only the task writes how far it came and its state; screens and set-up
// code ask it.

#include <string>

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
  // Whether the last download failed for want of room on the phone's storage, not the network.
  bool failedForStorage() const { return state_ == Failed && lackedRoom_; }

  // A step of progress, at the downloader's single precision.
  void progressed(float reported) {
    progress_ = static_cast<double>(reported);
    state_ = Downloading;
  }
  // The downloader's error, which comes just before a failed end: whether it found no room.
  void stopped(bool lackedRoom) { lackedRoom_ = lackedRoom; }
  // The end: done at exactly 1, or failed where it stopped.
  void finished(bool success) {
    state_ = success ? Done : Failed;
    if (state_ == Done) progress_ = 1.0;
  }
  // No download yet.
  void reset() {
    progress_ = 0;
    state_ = Idle;
    lackedRoom_ = false;
  }
  // What a download record kept: its progress, at single precision, and its state; a state
  // outside the four counts as idle, and a progress of exactly 1 as done.
  void restore(float recorded, int recordedState) {
    progress_ = static_cast<double>(recorded);
    state_ = recordedState < Idle || recordedState > Failed ? Idle : recordedState;
    if (progress_ == 1.0) state_ = Done;
    lackedRoom_ = false;
  }

 protected:
  // The task models' own start, pause and hand-over.
  // A start: downloading on from how far it came.
  void started() {
    state_ = Downloading;
    lackedRoom_ = false;
  }
  // A pause: idle, keeping how far it came.
  void paused() { state_ = Idle; }
  // The download of `running`, a task of the same file, goes on here: its state and progress.
  void tookOver(const DownloadTask& running) {
    progress_ = running.progress_;
    state_ = running.state_;
    lackedRoom_ = running.lackedRoom_;
  }

 private:
  double progress_ = 0;
  int state_ = Idle;
  bool lackedRoom_ = false;
};
