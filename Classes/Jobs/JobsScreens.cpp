/*
 * Creates the jobs centre's controller and returns it as a plain ui::ViewController, so callers
 * need only the header's forward declaration.
 */
#include "Jobs/JobsScreens.h"

#include "Jobs/EmploymentViewController.h"
#include "Tool/AllocDeallocViewController.h"

namespace JobsScreens {

std::shared_ptr<ui::ViewController> employment() {
  return AllocDeallocViewController::create<EmploymentViewController>();
}

}  // namespace JobsScreens
