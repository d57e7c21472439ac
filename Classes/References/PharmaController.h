#pragma once
// The drug reference, "药典": western and Chinese drugs by category. So far the titled
// screen that the services tab opens.

#include "Tool/TitledViewController.h"

class PharmaController : public TitledViewController {
 public:
  PharmaController() : TitledViewController("药典") {}
};
