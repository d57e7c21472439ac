#pragma once
// Hears the download button of a guide row.

class ClinicGuideTableViewCell;
namespace ui {
class Button;
}

class MTDownloadCellDelegate {
 public:
  virtual ~MTDownloadCellDelegate() = default;
  virtual void downLoadCell(ClinicGuideTableViewCell& cell, ui::Button& button) = 0;
};
