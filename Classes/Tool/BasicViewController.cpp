/*
 * Gives a screen its inherited behaviour. The back arrow is made at load and tested again whenever
 * the screen's parent changes, and page views open and close as the screen appears and disappears.
 * Tagged placeholders share one path: old ones are removed by tag, noDataView builds and inserts
 * the new one, and its tag lets a later removal find it. Readers and writers of offline copies
 * share one check of the file name. A subclass overriding the lifecycle methods must call these to
 * keep the arrow and the page-view pairs.
 */
#include "Tool/BasicViewController.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "Tool/NSStringZV.h"
#include "Tool/ToolTexts.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Reachability.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Device.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Inspector.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"

namespace {

namespace basicTexts = ToolTexts::Basic;

// The tags a full sweep clears. A new placeholder tag belongs here too, or its view stays behind,
// and in placeholderText, or it shows the network-error text.
constexpr int kPlaceholderTags[] = {BasicViewController::kNoDataTag, BasicViewController::kNoSearchResultTag,
                                    BasicViewController::kNetworkErrorTag, BasicViewController::kNoCollectionTag};

void removeSubviewsTagged(const std::shared_ptr<ui::View>& view, std::initializer_list<int> tags) {
  // A copy of the list, so that removing a view does not disturb the loop. Only direct children
  // are looked at.
  auto subviews = view->subviews();
  for (const auto& subview : subviews)
    if (std::find(tags.begin(), tags.end(), subview->tag()) != tags.end()) subview->removeFromSuperview();
}

void removePlaceholders(const std::shared_ptr<ui::View>& view) {
  auto subviews = view->subviews();
  for (const auto& subview : subviews)
    if (std::ranges::find(kPlaceholderTags, subview->tag()) != std::end(kPlaceholderTags))
      subview->removeFromSuperview();
}

// The documents file of an offline copy; nothing for a name that would leave the folder.
std::optional<std::filesystem::path> documentsFile(const std::string& fileName) {
  const std::filesystem::path name(fileName);
  // "list.plist" passes, while "a/list.plist" has a parent path. ".." has none, yet would climb
  // out of the folder, so it is tested by name.
  if (fileName.empty() || name.has_parent_path() || name.is_absolute() || fileName == "." || fileName == "..") {
    base::logError() << "refused offline-copy file name " << fileName;
    return std::nullopt;
  }
  return base::paths::documents() / name;
}

std::filesystem::path writeList(const base::Value& list, const std::string& fileName) {
  auto path = documentsFile(fileName);
  if (!path) return {};
  // Like the phone's writer, a list that is no property list is quietly not written.
  base::writePropertyList(list, *path);
  return *path;
}

}  // namespace

const char* BasicViewController::placeholderText(int tag) {
  switch (tag) {
    case kNoSearchResultTag:
      return basicTexts::kNoSearchResultText;
    case kNoCollectionTag:
      return basicTexts::kNoCollectionText;
    case kNoDataTag:
      return basicTexts::kNoDataText;
    default:
      return basicTexts::kNetworkErrorText;
  }
}

void BasicViewController::viewDidLoad() {
  AllocDeallocViewController::viewDidLoad();
  auto self = selfAs<BasicViewController>();
  // The action points to a virtual method, so a subclass's comeBack override is the one that runs.
  auto arrow = UIBarButtonItemZV::itemWithNorImage("back_arrow_normal", "back_arrow_selected", self,
                                                   &BasicViewController::comeBack);
  navigationItem()->setLeftBarButtonItem(arrow);
  // Held weakly, just to recognise this arrow later; the navigation item keeps it alive.
  backArrow_ = arrow;
  dropBackArrowAtRoot();
  if (ui::Device::current().systemVersionNumber() < 7.1) setEdgesForExtendedLayout(ui::RectEdgeNone);
}

// The view can load before the screen is in a navigation stack, so the root test runs again here.
// Before loading, backArrow_ is empty and nothing changes.
void BasicViewController::didMoveToParentViewController(ui::ViewController* parent) {
  AllocDeallocViewController::didMoveToParentViewController(parent);
  dropBackArrowAtRoot();
}

void BasicViewController::dropBackArrowAtRoot() {
  auto navigation = navigationController();
  if (!navigation || navigation->viewControllers().empty() || navigation->viewControllers().front().get() != this)
    return;
  // At the root the arrow would do nothing; only the arrow made here goes.
  auto arrow = backArrow_.lock();
  if (arrow && navigationItem()->leftBarButtonItem() == arrow) navigationItem()->setLeftBarButtonItem(nullptr);
}

void BasicViewController::viewDidAppear(bool animated) {
  AllocDeallocViewController::viewDidAppear(animated);
  // endLogPageView must get the same name, so both calls take it from the object itself.
  services::Analytics::shared()->beginLogPageView(ui::Inspector::className(*this));
}

void BasicViewController::viewDidDisappear(bool animated) {
  AllocDeallocViewController::viewDidDisappear(animated);
  services::Analytics::shared()->endLogPageView(ui::Inspector::className(*this));
}

void BasicViewController::comeBack() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void BasicViewController::addLoading() {
  // On systems before 9 pending layout is finished first, so the overlay goes onto a view already
  // laid out.
  if (ui::Device::current().systemVersionNumber() < 9) view()->layoutIfNeeded();
  ui::ProgressHUD::showHUDAddedTo(view(), true);
}

void BasicViewController::removeLoading() { ui::ProgressHUD::hideHUDForView(view(), true); }

bool BasicViewController::isNoConnection() const {
  const auto status = base::Reachability::shared().currentStatus();
  return status != base::Reachability::Status::reachableViaWiFi &&
         status != base::Reachability::Status::reachableViaWWAN;
}

bool BasicViewController::isEmpty(std::string_view text) const { return NSStringZV::empty(text); }

void BasicViewController::showMessage(const std::string& message, const std::string& title,
                                      std::weak_ptr<ui::AlertViewDelegate> target) {
  // The parameters come message first but the alert takes the title first; both are strings, so a
  // swap would compile unnoticed.
  ui::AlertView::create(title, message, std::move(target), "取消", {"确定"})->show();
}

void BasicViewController::addSubviewWithNoData(const std::shared_ptr<ui::View>& view, int tag) {
  removePlaceholders(view);
  addPlaceholder(view, tag, 0.6, placeholderText(tag));
}

void BasicViewController::addErrorViewNoData(const std::shared_ptr<ui::View>& view, int tag) {
  // Only the network-error view is cleared; a placeholder with another tag stays in `view` beside
  // the new one.
  removeSubviewsTagged(view, {kNetworkErrorTag});
  addPlaceholder(view, tag, 0.7, basicTexts::kNoDataText);
}

void BasicViewController::removeErrorView(const std::shared_ptr<ui::View>& view, int /*tag*/) {
  removePlaceholders(view);
}

std::shared_ptr<ui::View> BasicViewController::noDataView(const std::shared_ptr<ui::View>& view, double heightRatio,
                                                          const std::string& text) {
  const auto screen = ui::Screen::main().bounds().size;
  auto placeholder = ui::View::create({0, 0, screen.width, screen.height * heightRatio});
  placeholder->setBackgroundColor(ui::Color::clearColor());
  // The centre fixes the top edge: on a 320 by 568 screen a ratio of 0.6 gives a height of 340.8
  // and a top at 113.6, while 0.7 gives 397.6 and 85.2, so the taller view starts higher. The
  // point counts in the coordinates of `view`, not of the screen.
  placeholder->setCenter({screen.width / 2, screen.height / 2});
  view->addSubview(placeholder);

  auto drop = ui::ImageView::create(ui::Image::named("dropWater"));
  // Without a picture the size is zero, and the label moves up to the top of the placeholder.
  auto dropSize = drop->image() ? drop->image()->size() : ui::Size{};
  drop->setFrame({(screen.width - dropSize.width) / 2, 0, dropSize.width, dropSize.height});
  placeholder->addSubview(drop);

  auto label = ui::Label::create({0, dropSize.height, screen.width, 44});
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setNumberOfLines(1);
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  label->setText(text);
  placeholder->addSubview(label);
  return placeholder;
}

void BasicViewController::addPlaceholder(const std::shared_ptr<ui::View>& view, int tag, double heightRatio,
                                         const char* text) {
  // containView_ shares ownership, so the view outlives its removal until another placeholder
  // takes its place here.
  containView_ = noDataView(view, heightRatio, text);
  containView_->setTag(tag);
}

std::filesystem::path BasicViewController::saveData(const base::Value& array, const std::string& fileName) {
  return writeList(array, fileName);
}

std::filesystem::path BasicViewController::saveDataWithDict(const base::Value& dictionary,
                                                            const std::string& fileName) {
  return writeList(dictionary, fileName);
}

std::optional<base::Value> BasicViewController::mArrayWithPath(const std::string& fileName) const {
  // The same check as in writeList, so a name refused on saving reads as nothing.
  auto path = documentsFile(fileName);
  if (!path) return std::nullopt;
  return base::readPropertyListArray(*path);
}

std::optional<base::Value> BasicViewController::dictWithPath(const std::string& fileName) const {
  auto path = documentsFile(fileName);
  if (!path) return std::nullopt;
  return base::readPropertyListDictionary(*path);
}
