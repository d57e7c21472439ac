#pragma once
// The avatar-and-name row of the contacts list; the search results of the IM lists show it
// where their owner gives no row of its own. The contacts subsystem brings its layout.

#include <string>

#include "ui/TableViewCell.h"

class BaseTableViewCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;
};
