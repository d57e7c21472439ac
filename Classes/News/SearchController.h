#pragma once
// The one search screen of the news and the reference handbooks, chosen by the kind word
// its opener sets in `flag` ("consult" for the news). So far the search bar with the
// opener's placeholder; the searching itself comes with the news search.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class SearchBar;
}

class SearchController : public BasicViewController {
 public:
  // Set by the opener before the screen is shown.
  const std::string& flag() const { return flag_; }
  void setFlag(std::string flag) { flag_ = std::move(flag); }
  // The handbook channel; 0 when not set.
  int channel() const { return channel_; }
  void setChannel(int channel) { channel_ = channel; }
  const std::string& placeholderText() const { return placeholderText_; }
  void setPlaceholderText(std::string text) { placeholderText_ = std::move(text); }

  void viewDidLoad() override;

 private:
  std::string flag_;
  int channel_ = 0;
  std::string placeholderText_;
  std::shared_ptr<ui::SearchBar> searchBar_;
};
