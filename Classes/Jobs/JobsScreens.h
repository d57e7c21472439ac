#pragma once
// What other subsystems may open of the jobs: the jobs centre.

#include <memory>

namespace ui {
class ViewController;
}

namespace JobsScreens {

// The jobs centre.
std::shared_ptr<ui::ViewController> employment();

}  // namespace JobsScreens
