#pragma once
// The sections of an indexed list (contacts, choosers) as the phone's collation for
// Chinese and English gives them: the letters "A" to "Z", then "#". A text belongs to the
// section of its first character: a Latin letter (accents and case aside) to its letter,
// a Chinese character to the first letter of its pinyin, anything else to "#".

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class IndexedCollation {
 public:
  static const IndexedCollation& currentCollation();

  // "A" ... "Z", "#".
  const std::vector<std::string>& sectionTitles() const { return titles_; }
  // The titles a table's section index shows: the same.
  const std::vector<std::string>& sectionIndexTitles() const { return titles_; }
  // The section that the index title at `index` stands for; -1 outside the index.
  int sectionForSectionIndexTitleAtIndex(int index) const;
  // The section of an item whose collation text is `text`.
  int sectionForObject(std::string_view text) const;

 private:
  IndexedCollation();

  std::vector<std::string> titles_;
};

}  // namespace ui
