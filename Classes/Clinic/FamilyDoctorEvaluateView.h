#pragma once
// The evaluation page of the family-doctor screen: the doctor's overall score with its five
// stars and the share of doctors beaten above one paged list of the patients' evaluations.
// The first load sets the score, stars and rank; a pull-down or pull-up sets the score and
// rank texts again but not the stars.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicApi.h"
#include "Clinic/FamilyDoctorEvaluateTableViewCell.h"
#include "Clinic/FamilyDoctorPageView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class FamilyDoctorEvaluateView : public FamilyDoctorPageView {
 public:
  static constexpr double kHeaderHeight = 50;

  static std::shared_ptr<FamilyDoctorEvaluateView> create(ui::Rect frame);
  explicit FamilyDoctorEvaluateView(ui::Rect frame);

  const std::vector<FamilyDoctorEvaluteModel>& evaluateArray() const { return evaluateArray_; }
  std::shared_ptr<ui::TableView> evaluteTableView() const { return tableView(); }
  std::shared_ptr<ui::Label> starLabel() const { return starLabel_; }
  std::shared_ptr<ui::Label> rankLabel() const { return rankLabel_; }
  // The header's stars, tagged 100 to 104 as a row's are; held here, never looked up by tag.
  const std::array<std::shared_ptr<ui::ImageView>, FamilyDoctorEvaluateTableViewCell::kStars>& stars() const {
    return stars_;
  }

  // Page 1 of the evaluations, with the score, stars and rank.
  void getHomeColumnAllData();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void setUp();
  void send(Load load) override;
  void received(Load load, const ListPaging::Request& request,
                const ApiAnswer<ClinicApi::FamilyEvaluationPage>& answer);

  std::vector<FamilyDoctorEvaluteModel> evaluateArray_;
  std::shared_ptr<ui::Label> starLabel_;
  std::shared_ptr<ui::Label> rankLabel_;
  std::array<std::shared_ptr<ui::ImageView>, FamilyDoctorEvaluateTableViewCell::kStars> stars_;
};
