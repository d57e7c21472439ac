#pragma once
// A clinical guide, and the download task of its PDF: where it comes from, the file it
// goes to and how far it has come.

#include <memory>
#include <string>
#include <tuple>

#include "References/MultiTaskModelDelegate.h"
#include "base/KeyValue.h"

struct ClinicGuideModel {
  enum State { Idle = 0, Downloading = 1, Done = 2, Failed = 3 };

  std::string id = {};
  std::string title = {};
  bool ispraise = false;
  bool iscollection = false;

  // The download, set by whoever opens the guide.
  std::string downloadurl = {};
  std::string pathToFile = {};
  std::string taskName = {};
  double progress = 0;
  int state = Idle;
  std::weak_ptr<MultiTaskModelDelegate> multiTaskDelegate = {};

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &ClinicGuideModel::id), kv::field("title", &ClinicGuideModel::title),
                      kv::field("ispraise", &ClinicGuideModel::ispraise),
                      kv::field("iscollection", &ClinicGuideModel::iscollection));
  }
};
