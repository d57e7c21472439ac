/*
 * Fills a table either with one push switch or with two tools that open further pages, as isExpert
 * decides. The push state is read on load into isOpen_, changed there by the switch, and sent back
 * in comeBack, so leaving the page is what stores it. stateRead_ guards that step: until a read
 * has succeeded, isOpen_ is just a default.
 */
#include "Questions/FindViewController.h"

#include "Account/DoctorInfo.h"
#include "Questions/AboutPerformanceViewController.h"
#include "Questions/FindOneTableViewCell.h"
#include "Questions/FindTwoTableViewCell.h"
#include "Questions/PromotionHomeViewController.h"
#include "Questions/QuestionsApi.h"
#include "Questions/QuestionsTexts.h"
#include "Questions/ReusableCell.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "base/Value.h"
#include "services/Analytics.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

namespace {

namespace findTexts = QuestionsTexts::Find;

constexpr double kRowHeight = 44;
constexpr double kHeaderHeight = 16;
// Close to nothing, so that the headers' 16 points make the space between sections.
constexpr double kFooterHeight = 0.01;
constexpr int kExpertJob = 2;
constexpr int kPromotionSection = 0;
constexpr int kPerformanceSection = 1;

// What a refused or failed answer tells the doctor on this page: the refusal's words (an
// empty alert for none), or the network alert while no other alert stands.
template <typename T>
void showNotAccepted(const ApiAnswer<T>& answer) {
  if (answer.isRefused()) ScreenMessage::showMessage(answer.text());
  if (answer.isFailed()) ScreenMessage::showNetworkFailure();
}

}  // namespace

void FindViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(findTexts::kTitle);
  // The position in this list is the section number, so the order must agree with
  // kPromotionSection and kPerformanceSection.
  if (!isExpert())
    toolNameArray_ = {{findTexts::kPromotionTool, findTexts::kPromotionImage},
                      {findTexts::kPerformanceTool, findTexts::kPerformanceImage}};
  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  auto self = selfAs<FindViewController>();
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  readPushState();
}

void FindViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The table is null if a layout pass comes before viewDidLoad has made it.
  if (tableView_) tableView_->setFrame(view()->bounds());
}

// Worked out from the doctor's data at each call, while toolNameArray_ is filled once on load.
bool FindViewController::isExpert() const { return base::intValue(DoctorInfo::doctorInfo().isjob) == kExpertJob; }

void FindViewController::readPushState() {
  std::weak_ptr<FindViewController> weak = weakSelf<FindViewController>();
  QuestionsApi::askPush([weak](const ApiAnswer<bool>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    // stateRead_ stays false here, so comeBack won't overwrite the server's state with the default
    // false.
    if (!answer.isAccepted()) return showNotAccepted(answer);
    screen->isOpen_ = answer.value();
    screen->stateRead_ = true;
    // Rows already on screen took the old isOpen_; the reload makes the switch show the one just
    // read.
    screen->tableView_->reloadData();
  });
}

// Leaving waits for the server's answer, and storing_ drops further presses in the meantime. The
// page is left even when the store is refused or fails; the doctor is told of it first.
void FindViewController::comeBack() {
  if (storing_) return;
  if (!stateRead_) return BasicViewController::comeBack();
  storing_ = true;
  std::weak_ptr<FindViewController> weak = weakSelf<FindViewController>();
  QuestionsApi::setAskPush(isOpen_, [weak](const ApiAnswer<std::monostate>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    showNotAccepted(answer);
    // Another screen may have come on top by the time the answer arrives, and a plain pop would
    // take that one away.
    ScreenStack::popIfOnTop(*screen);
  });
}

int FindViewController::numberOfSections(ui::TableView&) { return isExpert() ? 1 : 2; }

int FindViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> FindViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
  if (isExpert()) {
    auto cell = reusableCell<FindTwoTableViewCell>(table);
    // Set each time the row is handed out, since a reused row may still show an earlier state.
    // Before the first successful read the switch is off.
    cell->switchButton()->setOn(isOpen_);
    cell->setOnclickSwitchDelegate(std::weak_ptr<OnclickSwitchDelegate>(selfAs<FindViewController>()));
    return cell;
  }
  auto cell = reusableCell<FindOneTableViewCell>(table);
  // With one row in each section, the section picks the tool: section 1 takes the second entry.
  if (static_cast<std::size_t>(path.section) < toolNameArray_.size())
    cell->loadData(toolNameArray_[static_cast<std::size_t>(path.section)]);
  return cell;
}

std::optional<double> FindViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> FindViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> FindViewController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

void FindViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Done before the checks, so the highlight fades even when the tap leads nowhere.
  table.deselectRowAtIndexPath(path, true);
  if (isExpert()) return;
  auto navigation = navigationController();
  if (!navigation) return;
  if (path.section == kPromotionSection) {
    services::Analytics::shared()->event(findTexts::kPromotionEvent);
    navigation->pushViewController(AllocDeallocViewController::create<PromotionHomeViewController>(), true);
  } else if (path.section == kPerformanceSection) {
    services::Analytics::shared()->event(findTexts::kPerformanceEvent);
    // Each section has a single row, so the row passed here is 0.
    navigation->pushViewController(AboutPerformanceViewController::create(path.row), true);
  }
}

// Changes the page's copy alone; no request goes out until comeBack, so flipping the switch
// several times costs one store.
void FindViewController::changeCellSwitch(FindTwoTableViewCell&, ui::Switch& clickSwitch) {
  isOpen_ = clickSwitch.isOn();
}
