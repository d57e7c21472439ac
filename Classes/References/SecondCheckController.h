#pragma once
// The examinations of one category of the handbook, titled with its name by the opener; a
// row opens the examination's page in the channel the handbook's tab gave (1 chemical, 2
// physical, 3 test sheets).

#include <string>

#include "References/HandbookItemList.h"

class SecondCheckController : public HandbookItemList {
 public:
  const std::string& getId() const { return getId_; }
  void setGetId(std::string id) { getId_ = std::move(id); }
  int channel() const { return channel_; }
  void setChannel(int channel) { channel_ = channel; }

 protected:
  void request(int page, ApiDone<ReferencesApi::HandbookPage> done) override;
  std::shared_ptr<ui::TableViewCell> cell(ui::TableView& table, const base::Value& item, int row,
                                          int count) override;
  std::shared_ptr<ui::ViewController> itemPage(const base::Value& item) override;
  bool hidesLoaderLater() const override { return true; }

 private:
  std::string getId_;
  int channel_ = 0;
};
