#pragma once
// The base of nearly every screen: the back arrow, page-view analytics under the screen's
// class name, the loading overlay, the reachability test, placeholder views for failed or
// empty lists, and property-list files in the documents folder as offline copies of lists.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Tool/AllocDeallocViewController.h"
#include "base/Value.h"

namespace ui {
class AlertViewDelegate;
class BarButtonItem;
class View;
}  // namespace ui

class BasicViewController : public AllocDeallocViewController {
 public:
  // Placeholder tags: every removal works by them.
  static constexpr int kNetworkErrorTag = 501;
  static constexpr int kNoSearchResultTag = 8888;
  static constexpr int kNoCollectionTag = 7777;
  static constexpr int kNoDataTag = 9999;
  // The text a placeholder of the tag shows; tags without their own show the network error.
  static const char* placeholderText(int tag);

  // The back arrow goes in on load, except on the root of a navigation stack, which has
  // nothing to go back to; a screen that puts its own left button there keeps it.
  void viewDidLoad() override;
  void didMoveToParentViewController(ui::ViewController* parent) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // The back arrow's action: pops the screen, animated.
  virtual void comeBack();

  // A spinner over the screen's view; each call adds one, each removeLoading takes the topmost away.
  void addLoading();
  void removeLoading();
  // Whether the device has no route to the internet right now.
  bool isNoConnection() const;
  bool isEmpty(std::string_view text) const;
  // An alert with the title and message, "取消" and "确定", told to `target`.
  void showMessage(const std::string& message, const std::string& title, std::weak_ptr<ui::AlertViewDelegate> target);

  // The placeholder of the tag in `view`, replacing any placeholder standing there.
  void addSubviewWithNoData(const std::shared_ptr<ui::View>& view, int tag);
  // A taller "暂无数据" placeholder that replaces only a network-error one.
  void addErrorViewNoData(const std::shared_ptr<ui::View>& view, int tag);
  // Removes every placeholder from `view`, whatever the tag.
  void removeErrorView(const std::shared_ptr<ui::View>& view, int tag);
  // A clear view of the screen's width and `heightRatio` of its height, centred on the
  // screen inside `view`: the "dropWater" picture over the text. The placeholders and the
  // screens' own empty views are made by it.
  static std::shared_ptr<ui::View> noDataView(const std::shared_ptr<ui::View>& view, double heightRatio,
                                              const std::string& text);
  // The placeholder last added, even once removed.
  const std::shared_ptr<ui::View>& containView() const { return containView_; }
  void setContainView(std::shared_ptr<ui::View> view) { containView_ = std::move(view); }

  // Offline copies in the documents folder, as property lists. The writers return the full
  // path whether or not the write succeeded (a list holding null is not written); a name
  // that is not a plain file name is refused with an empty path. The readers give nothing
  // for a missing, unreadable or other-kind file.
  std::filesystem::path saveData(const base::Value& array, const std::string& fileName);
  std::filesystem::path saveDataWithDict(const base::Value& dictionary, const std::string& fileName);
  std::optional<base::Value> mArrayWithPath(const std::string& fileName) const;
  std::optional<base::Value> dictWithPath(const std::string& fileName) const;

 private:
  void addPlaceholder(const std::shared_ptr<ui::View>& view, int tag, double heightRatio, const char* text);
  void dropBackArrowAtRoot();

  std::shared_ptr<ui::View> containView_;
  std::weak_ptr<ui::BarButtonItem> backArrow_;
};
