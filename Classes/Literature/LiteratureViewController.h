#pragma once
// The entry of the medical literature search, "医学文献". So far the titled screen that the
// services tab opens.

#include "Tool/TitledViewController.h"

class LiteratureViewController : public TitledViewController {
 public:
  LiteratureViewController() : TitledViewController("医学文献") {}
};
