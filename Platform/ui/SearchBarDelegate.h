#pragma once
// Hears a search bar: editing beginning and ending, each change of its text, the search and
// cancel buttons. Every method is optional and allows by default.

#include <string>

#include "base/Text.h"

namespace ui {

class SearchBar;

class SearchBarDelegate {
 public:
  virtual ~SearchBarDelegate() = default;
  virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
  virtual void searchBarTextDidBeginEditing(SearchBar&) {}
  virtual bool searchBarShouldEndEditing(SearchBar&) { return true; }
  virtual void searchBarTextDidEndEditing(SearchBar&) {}
  virtual bool shouldChangeTextInRange(SearchBar&, base::text::Range /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  // Each change of the text, told as the search reads it: the bar's query(), blanks around
  // the words aside (the bar's text() keeps them).
  virtual void textDidChange(SearchBar&, const std::string& /*query*/) {}
  virtual void searchBarSearchButtonClicked(SearchBar&) {}
  virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

}  // namespace ui
