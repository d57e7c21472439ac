#pragma once
// Hears the emoticon panel of the input bar: a character chosen or the delete key, and
// the send key.

#include <string>

#include "Messaging/FacialViewDelegate.h"

class DXFaceDelegate : public FacialViewDelegate {
 public:
  // `isDelete` for the delete key, whose string is empty.
  virtual void selectedFacialView(const std::string& face, bool isDelete) = 0;
  void sendFace() override = 0;
  using FacialViewDelegate::selectedFacialView;
};
