#pragma once
// The medical news, "医学资讯": its columns of articles. So far the titled screen that the
// services tab opens.

#include "Tool/TitledViewController.h"

class ConsultController : public TitledViewController {
 public:
  ConsultController() : TitledViewController("医学资讯") {}
};
