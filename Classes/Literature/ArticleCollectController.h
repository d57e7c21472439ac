#pragma once
// The doctor's collected literature, "医学文献"; its list is still to come.

#include "Literature/LiteratureTexts.h"
#include "Tool/TitledViewController.h"

class ArticleCollectController : public TitledViewController {
 public:
  ArticleCollectController() : TitledViewController(LiteratureTexts::kTitle) {}
};
