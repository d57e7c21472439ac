#pragma once
// Hears how a guide's PDF download goes: each step of progress and its end.

struct ClinicGuideModel;

class MultiTaskModelDelegate {
 public:
  virtual ~MultiTaskModelDelegate() = default;
  virtual void upDownTaskModel(ClinicGuideModel& /*model*/) {}
};
