#pragma once
// The web page of a banner or a shared link, titled with its title. Made, given its model,
// then pushed. (Its share button comes with the share sheet.)

#include "Clinic/TopImageModel.h"
#include "Tool/WebPageViewController.h"

class TopImageInfoViewController : public WebPageViewController {
 public:
  const TopImageModel& model() const { return model_; }
  void setModel(TopImageModel model) { model_ = std::move(model); }

  void viewDidLoad() override;

 private:
  TopImageModel model_;
};
