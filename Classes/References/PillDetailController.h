#pragma once
// A drug of the drug reference.

#include "References/HandbookItemPage.h"
#include "References/PharmaThirdModel.h"

class PillDetailController : public HandbookItemPage<PharmaThirdModel> {};
