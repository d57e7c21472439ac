#pragma once
// "病程记录": one course entry (`tdid`) of the record `treatmentid`: its whole text and its
// pictures as thumbnails, loaded once. A thumbnail opens the pictures full screen at full
// size. Made, given the record and the entry, then pushed by the record details.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Patients/PatientsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/PhotoBrowserDelegate.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

namespace ui {
class CollectionView;
class TextView;
class View;
}  // namespace ui

class MedicalDeatailSecondInfoViewController : public BasicViewController,
                                               public ui::CollectionViewDataSource,
                                               public ui::CollectionViewDelegate,
                                               public PhotoBrowserDelegate {
 public:
  static constexpr double kItemSide = 40;
  static constexpr double kSpacing = 16;

  // The full-size picture of a thumbnail's address: every "100_100_" taken out.
  static std::string fullSizeAddress(const std::string& url);

  const std::string& treatmentid() const { return treatmentid_; }
  void setTreatmentid(std::string treatmentid) { treatmentid_ = std::move(treatmentid); }
  const std::string& tdid() const { return tdid_; }
  void setTdid(std::string tdid) { tdid_ = std::move(tdid); }

  void viewDidLoad() override;

  int numberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const ui::IndexPath& path) override;
  void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;

 private:
  void getPatientsList();
  void showEntry(const PatientsApi::EntryDetail& entry);

  std::string treatmentid_;
  std::string tdid_;
  std::vector<std::string> photoArr_;
  std::shared_ptr<ui::TextView> contentTextView_;
  std::shared_ptr<ui::View> pictureArea_;
  std::shared_ptr<ui::CollectionView> collectionView_;
};
