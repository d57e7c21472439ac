/*
 * Passes each picture lookup on to UIImageZV, returning its result unchanged.
 */
#include "Tool/ZVImageTool.h"

#include "Tool/UIImageZV.h"

std::shared_ptr<const ui::Image> ZVImageTool::imageWithName(const std::string& name) {
  return UIImageZV::imageWithName(name);
}
