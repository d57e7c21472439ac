#pragma once
// An examination of the examination handbook.

#include "References/HandbookItemPage.h"
#include "References/SubCheckBookModel.h"

class CheckDetailController : public HandbookItemPage<SubCheckBookModel> {};
