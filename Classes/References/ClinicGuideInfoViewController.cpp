#include "References/ClinicGuideInfoViewController.h"

std::shared_ptr<ClinicGuideInfoViewController> ClinicGuideInfoViewController::initWithNibName(
    const std::string&, std::shared_ptr<ClinicGuideModel> data) {
  auto page = AllocDeallocViewController::create<ClinicGuideInfoViewController>();
  page->modelData_ = std::move(data);
  if (page->modelData_) {
    page->modelData_->setMultiTaskDelegate(std::weak_ptr<MultiTaskModelDelegate>(page));
    page->ispraise_ = page->modelData_->ispraise;
    page->iscollection_ = page->modelData_->iscollection;
  }
  return page;
}

void ClinicGuideInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  if (modelData_) setTitle(modelData_->title);
}
