#pragma once
// The least form of an appointment-slot order's detail page: "详情" with the order its list
// hands it.

#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusListModel.h"
#include "Tool/TitledViewController.h"

class ReservationOrderPage : public TitledViewController {
 public:
  const ReservationPlusListModel& model() const { return model_; }
  void setModel(ReservationPlusListModel model) { model_ = std::move(model); }

 protected:
  ReservationOrderPage() : TitledViewController(ClinicTexts::Titles::kOrderDetail) {}

 private:
  ReservationPlusListModel model_;
};
