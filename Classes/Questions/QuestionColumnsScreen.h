#pragma once
// A screen that shows question lists as columns: the home of the question area and the
// doctor's replies. Its lists read the column selected now, which a detail opened from
// them takes as its column.

#include <string>

class QuestionColumnsScreen {
 public:
  virtual ~QuestionColumnsScreen() = default;
  // The code of the column selected now.
  virtual const std::string& indexName() const = 0;
};
