#pragma once
// The drugs of one category of the drug reference, titled with its name by the opener; a
// row opens the drug's page.

#include "References/HandbookItemList.h"

class PhaSecondaryController : public HandbookItemList {
 public:
  int getId() const { return getId_; }
  void setGetId(int id) { getId_ = id; }

 protected:
  void request(int page, ApiDone<ReferencesApi::HandbookPage> done) override;
  std::shared_ptr<ui::TableViewCell> cell(ui::TableView& table, const base::Value& item, int row,
                                          int count) override;
  std::shared_ptr<ui::ViewController> itemPage(const base::Value& item) override;
  bool hidesLoaderLater() const override { return false; }

 private:
  int getId_ = 0;
};
