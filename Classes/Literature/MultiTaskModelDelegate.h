#pragma once
// Hears how a download task goes: each step of progress and its end. A guide's PDF
// reports through upDownTaskModel, a literature full text through upDownLoadTaskModel; an
// observer hears only the kind it answers to.

struct ClinicGuideModel;
struct articleDetailMode;

class MultiTaskModelDelegate {
 public:
  virtual ~MultiTaskModelDelegate() = default;
  virtual void upDownTaskModel(ClinicGuideModel& /*model*/) {}
  virtual void upDownLoadTaskModel(articleDetailMode& /*model*/) {}
};
