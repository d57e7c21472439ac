#pragma once
// The first screen while the application's own screens are not there yet: the
// application's version on a white page.

#include <memory>

#include "ui/ViewController.h"

class PlaceholderViewController : public ui::ViewController {
 public:
  void viewDidLoad() override;
};
