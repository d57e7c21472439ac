#pragma once
// Hears the keys of the emoticon grid. Every method is optional.

#include <string>

class FacialViewDelegate {
 public:
  virtual ~FacialViewDelegate() = default;
  virtual void selectedFacialView(const std::string& /*face*/) {}
  // The delete key; it carries no character.
  virtual void deleteSelected(const std::string& /*face*/) {}
  virtual void sendFace() {}
};
