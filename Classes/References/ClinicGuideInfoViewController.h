#pragma once
// The page of one clinical guide, titled by the guide. It is made with the guide's record,
// which is also the download task of its PDF, and hears how that download goes. So far
// the record and the doctor's praise and collection of it.

#include <memory>
#include <string>

#include "References/ClinicGuideModel.h"
#include "References/MultiTaskModelDelegate.h"
#include "Tool/BasicViewController.h"

class ClinicGuideInfoViewController : public BasicViewController, public MultiTaskModelDelegate {
 public:
  static constexpr const char* kNibName = "ClinicGuideInfoViewController";

  // The page of the guide; it takes the record's download reports.
  static std::shared_ptr<ClinicGuideInfoViewController> initWithNibName(const std::string& nibName,
                                                                        std::shared_ptr<ClinicGuideModel> data);

  const std::shared_ptr<ClinicGuideModel>& modelData() const { return modelData_; }
  void setModelData(std::shared_ptr<ClinicGuideModel> data) { modelData_ = std::move(data); }
  bool ispraise() const { return ispraise_; }
  bool iscollection() const { return iscollection_; }

  void viewDidLoad() override;

 private:
  std::shared_ptr<ClinicGuideModel> modelData_;
  bool ispraise_ = false;
  bool iscollection_ = false;
};
