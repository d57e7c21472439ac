#pragma once
// The page of one handbook item (a drug, an examination): the item's page in a web view,
// titled by its opener, with the collect button in the navigation bar. The doctor's state
// of the item comes from the server when the page loads (a visitor asks as "0") and again
// when it comes back into view after a log-in; the button toggles the collection, one
// toggle at a time. Opened from the collections ("CollectedList"), a removal hands the item
// back and closes the page. The twins differ in the channel they send and their event.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Tool/WebPageViewController.h"

namespace ui {
class Button;
}

class HandbookItemPageBase : public WebPageViewController {
 public:
  static constexpr double kMessageSeconds = 0.5;
  static constexpr double kPageTimeout = 20;

  // Set by some openers; the requests send the twin's own channel.
  int channel() const { return channel_; }
  void setChannel(int channel) { channel_ = channel; }
  void setFlag(std::string flag) { flag_ = std::move(flag); }
  const std::string& userID() const { return userID_; }
  bool needState() const { return needState_; }
  // The collect button; none until a state reply arrived.
  std::shared_ptr<ui::Button> collectButton() const { return collectButton_.lock(); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void webViewDidStartLoad(ui::WebView& webView) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

  void getState();
  void collectAction(ui::Button& sender);

 protected:
  virtual const std::string& itemId() const = 0;
  virtual const std::string& itemUrl() const = 0;
  // The channel both requests send, and the event of a collect.
  virtual int itemChannel() const = 0;
  virtual const char* collectEvent() const = 0;
  // Hands the item back to the collections that opened the page.
  virtual bool handBack() = 0;

 private:
  void renewUserID();
  void installButton(bool collected);
  void setRightItemEnabled(bool enabled);
  void settleRemoval();

  int channel_ = 0;
  std::string flag_;
  std::string userID_;
  bool needState_ = false;
  bool collected_ = false;
  std::weak_ptr<ui::Button> collectButton_;
};

template <typename Model>
class HandbookItemPage : public HandbookItemPageBase {
 public:
  const Model& model() const { return model_; }
  void setModel(Model model) { model_ = std::move(model); }
  void setResumeBlock(std::function<void(const Model&)> block) { resumeBlock_ = std::move(block); }

 protected:
  const std::string& itemId() const override { return model_.id; }
  const std::string& itemUrl() const override { return model_.url; }
  bool handBack() override {
    if (!resumeBlock_) return false;
    resumeBlock_(model_);
    return true;
  }

 private:
  Model model_;
  std::function<void(const Model&)> resumeBlock_;
};
