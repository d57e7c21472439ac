// The service grid and the add-service page: the six services of the choice model, a
// service put back landing before "更多", records known by identity, the tiles' size,
// reordering and deleting by long press, the tiles' taps, and the seven rows of "添加服务".

#include <memory>
#include <string>
#include <vector>

#include "Clinic/AddServiceTableViewCell.h"
#include "Clinic/AddServiceViewController.h"
#include "Clinic/ServiceMidCollectionViewCell.h"
#include "Clinic/ServiceMidTableViewCell.h"
#include "Clinic/ServiceSelectManage.h"
#include "Clinic/ServiceTopTableViewCell.h"
#include "Clinic/ServiceViewController.h"
#include "ClinicFixture.h"
#include "Jobs/EmploymentViewController.h"
#include "News/ConsultController.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace clinic_test {
namespace {

// Keeps the list's order and any repeats, so one comparison against a `Names` value checks both
// which services are there and where they stand.
std::vector<std::string> names(const ServiceSelectManage::List& list) {
  std::vector<std::string> shown;
  for (const auto& service : list) shown.push_back(service->serviceName);
  return shown;
}

using Names = std::vector<std::string>;

// The cases that only touch the choice model run without a screen. The others call openHome()
// first, since grid(), tile() and the helpers built on them read the grid it stores.
class ServiceGridTest : public ServicesTabTest {
 protected:
  std::shared_ptr<ServiceViewController> home;
  std::shared_ptr<ui::CollectionView> grid_;

  // The choice is one object shared by the whole process, and the cases reorder it and take
  // services off. Assigning a fresh one gives each case the six starting services in their first
  // order.
  void SetUp() override {
    ServiceSelectManage::sharedContext() = ServiceSelectManage();
    signIn(identity(20));
  }
  static ServiceSelectManage& choice() { return ServiceSelectManage::sharedContext(); }
  // Searches allArray(), which still holds a service after it has left the grid, and returns the
  // model's own record rather than a copy. That matters because the model tells services apart by
  // identity, not by name. An unknown name gives nullptr.
  static std::shared_ptr<ServiceModel> service(const std::string& name) {
    for (const auto& s : choice().allArray())
      if (s->serviceName == name) return s;
    return nullptr;
  }
  // The ASSERT macros need a function returning void, so the grid is handed over through `grid_`
  // instead of a return value. The screen is hosted and given time to settle before the grid is
  // looked up.
  void openHome() {
    home = AllocDeallocViewController::create<ServiceViewController>();
    navigation = ZVNavigationController::create(home);
    harness.host(navigation);
    settle();
    harness.advance(0.5);
    grid_ = harness.find<ui::CollectionView>();
    ASSERT_TRUE(grid_);
  }
  std::shared_ptr<ui::CollectionView> grid() const { return grid_; }
  // The tiles' names in grid order.
  Names tiles() const {
    // Reads the names from the cells, not from the model, so a grid that was not refreshed shows
    // up as a difference. A cell without a record counts as "", while an item without a cell of
    // this class is left out and makes the list shorter.
    Names shown;
    auto view = grid();
    for (int i = 0; view && i < view->numberOfItemsInSection(0); ++i)
      if (auto cell = std::dynamic_pointer_cast<ServiceMidCollectionViewCell>(view->cellForItemAtIndexPath({0, i})))
        shown.push_back(cell->dic() ? cell->dic()->serviceName : "");
    return shown;
  }
  // Gives nullptr when the item has no cell of this class, so callers pass an item the grid is
  // showing. The cell is looked up by position: after a reorder the same number can mean another
  // service.
  std::shared_ptr<ServiceMidCollectionViewCell> tile(int item) const {
    return std::dynamic_pointer_cast<ServiceMidCollectionViewCell>(grid()->cellForItemAtIndexPath({0, item}));
  }
  // The centre of tile `item` in the window.
  ui::Point centre(int item) const {
    // A view's center is given in its superview's coordinates, so the conversion starts from the
    // superview, not from the cell itself.
    auto cell = tile(item);
    return cell->superview()->convertPointTo(cell->center(), nullptr);
  }
  // A long press on tile `from` that moves through `through` and lets go there.
  void pressAndMove(int from, std::vector<int> through) {
    // `at` keeps the last point touched, so the finger lifts over the last tile of `through`. With
    // an empty `through` it lifts where it went down, which is a long press without a move.
    auto window = harness.window();
    ui::Point at = centre(from);
    ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, at));
    // The hold comes in two steps: after 0.6 s the press has been recognised and the picture
    // lifted, and the further 0.3 s lets the lift animation finish before the finger moves.
    harness.advance(0.6);
    harness.advance(0.3);
    for (int item : through) {
      // The centre is worked out anew for each step, because the move before it may already have
      // swapped tiles.
      at = centre(item);
      ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Moved, at));
      // Lets the work queued by this move run before the next centre is read.
      base::RunLoop::main().runPending();
    }
    ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, at));
    harness.advance(0.5);
  }
  // The dragged tile's picture over the grid, while a press lasts.
  std::shared_ptr<ServiceMidCollectionViewCell> snapshot() const {
    // The lifted picture is of the same class as the tiles and lies among the grid's subviews too.
    // What sets it apart is that the grid knows no index path for it.
    for (const auto& view : grid()->subviews()) {
      auto cell = std::dynamic_pointer_cast<ServiceMidCollectionViewCell>(view);
      if (cell && !grid()->indexPathForCell(*cell)) return cell;
    }
    return nullptr;
  }
};

TEST_F(ServiceGridTest, TheChoiceStartsWithSixServicesAndPutsABackOneBeforeMore) {
  EXPECT_EQ(names(*choice().allSelectArray()), (Names{"招聘", "资讯", "药典", "检查手册", "临床指南", "更多"}));
  EXPECT_TRUE(choice().moreArray()->empty());
  const auto& more = *choice().allArray().back();
  EXPECT_EQ(more.serviceHomePageImage, "serviceMore");
  EXPECT_EQ(more.serviceMorePageImage, "");
  EXPECT_EQ(more.serviceDescribe, "serviceMore");
  EXPECT_EQ(service("资讯")->serviceMorePageImage, "informationService_Selected");
  for (const auto& s : choice().allArray()) EXPECT_TRUE(s->isOk);

  // Switching a service off moves it from the selected list to moreArray() and clears its isOk.
  // The record stays in allArray(), which is why service("招聘") still finds it for the way back.
  choice().changeOneArraySelect(service("招聘"), false);
  EXPECT_EQ(names(*choice().allSelectArray()), (Names{"资讯", "药典", "检查手册", "临床指南", "更多"}));
  EXPECT_EQ(names(*choice().moreArray()), Names{"招聘"});
  EXPECT_FALSE(service("招聘")->isOk);
  // The service does not get its old place back: "招聘" was first and returns as fifth, just ahead
  // of "更多".
  choice().changeOneArraySelect(service("招聘"), true);
  EXPECT_EQ(names(*choice().allSelectArray()), (Names{"资讯", "药典", "检查手册", "临床指南", "招聘", "更多"}));
  EXPECT_TRUE(choice().moreArray()->empty());
  EXPECT_TRUE(service("招聘")->isOk);

  // An equal name on another record is not the service.
  auto twin = ServiceModel::make("资讯", "", "", "");
  // Had the model compared names, this call would have taken "资讯" off and left five services
  // instead of six.
  choice().changeOneArraySelect(twin, false);
  EXPECT_EQ(choice().allSelectArray()->size(), 6u);
  EXPECT_TRUE(choice().moreArray()->empty());

  choice().changeOneArraySelect(service("药典"), false);
  // addSelectArray() also takes the record out of moreArray(), but unlike changeOneArraySelect()
  // it does not keep "更多" at the end.
  choice().addSelectArray(service("药典"));
  EXPECT_EQ(names(*choice().allSelectArray()).back(), "药典") << "appended, after 更多";
  EXPECT_TRUE(choice().moreArray()->empty());
}

TEST_F(ServiceGridTest, TilesAreAQuarterOfTheScreenAndScaledInHeight) {
  // Widths are a quarter of the screen rounded down: 375 / 4 = 93.75 gives 93, and 414 / 4 = 103.5
  // gives 103. The heights fit 94 * width / 375, also rounded down: 320 gives 80.2, so 80, and 768
  // gives 192.5, so 192.
  const struct {
    double width;
    ui::Size size;
  } cases[] = {{375, {93, 94}}, {320, {80, 80}}, {414, {103, 103}}, {768, {192, 192}}};
  for (const auto& c : cases) EXPECT_EQ(ServiceMidTableViewCell::itemSize(c.width), c.size) << c.width;
  openHome();
  EXPECT_EQ(grid()->collectionViewLayout()->itemSize(), (ui::Size{93, 94}));
  EXPECT_EQ(tiles(), (Names{"招聘", "资讯", "药典", "检查手册", "临床指南", "更多"}));
  auto first = tile(0);
  EXPECT_FALSE(first->isDeleteState());
  EXPECT_TRUE(harness.findPicture("jobService"));
}

TEST_F(ServiceGridTest, ALongPressSwapsTilesAsTheFingerPassesAndLeavesTheLastOneInDeleteState) {
  openHome();
  // Both tiles have to be passed, as each one swaps with the dragged tile in turn: "招聘, 资讯, 药典"
  // becomes "资讯, 招聘, 药典", then "资讯, 药典, 招聘". One direct swap of items 0 and 2 would put "药典"
  // first.
  pressAndMove(0, {1, 2});
  EXPECT_EQ(names(*choice().allSelectArray()), (Names{"资讯", "药典", "招聘", "检查手册", "临床指南", "更多"}))
      << "the shared choice itself is reordered";
  EXPECT_EQ(tiles(), names(*choice().allSelectArray()));
  // The delete state goes with the dragged service to its new place, item 2, and does not stay
  // behind at item 0.
  EXPECT_TRUE(tile(2)->isDeleteState());
  EXPECT_EQ(tile(2)->backgroundColor(), ServiceMidCollectionViewCell::deleteColor());
  EXPECT_FALSE(tile(0)->isDeleteState());
  EXPECT_FALSE(snapshot()) << "the picture is gone once let go";

  // A tile in its delete state leaves it on a tap, and opens nothing.
  ASSERT_TRUE(harness.tap(tile(2)->contentView())) << harness.lastError();
  harness.advance(0.5);
  EXPECT_FALSE(tile(2)->isDeleteState());
  // One controller on the stack is the home page alone, so the tap pushed nothing.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ServiceGridTest, TheDraggedPictureLiftsOverTheGridExceptForTheLastTile) {
  openHome();
  auto window = harness.window();
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, centre(1)));
  harness.advance(0.6);
  auto lifted = snapshot();
  ASSERT_TRUE(lifted);
  // Compares pointers: the picture carries the very record of the tile it was lifted from.
  EXPECT_EQ(lifted->dic(), service("资讯"));
  EXPECT_EQ(lifted->shadow().offset, (ui::Size{-5, 0}));
  EXPECT_EQ(lifted->shadow().radius, 5);
  EXPECT_EQ(lifted->shadow().opacity, 0.4);
  // The shadow is there as soon as the picture is, but the alpha is animated and is read only
  // after this further wait.
  harness.advance(0.3);
  EXPECT_DOUBLE_EQ(lifted->alpha(), 0.98);
  // The first press must end and settle before the next begins, or its picture could still be
  // found below.
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, centre(1)));
  harness.advance(0.5);

  // The last tile, "更多", lifts no picture.
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, centre(5)));
  harness.advance(0.6);
  // Waits as long as the first press did, so finding no picture means none was lifted, not that it
  // was looked for too early.
  harness.advance(0.3);
  EXPECT_FALSE(snapshot());
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, centre(5)));
  harness.advance(0.5);
}

TEST_F(ServiceGridTest, TheDeleteButtonTakesTheServiceOffEveryGrid) {
  openHome();
  // A press without a move puts the tile in its delete state and leaves the order alone.
  pressAndMove(0, {});
  ASSERT_TRUE(tile(0)->isDeleteState());
  // The tile offers no accessor for its delete button here, so it is found as the button in the
  // content view that is not hidden.
  std::shared_ptr<ui::Button> remove;
  for (const auto& view : tile(0)->contentView()->subviews())
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && !button->isHidden()) remove = button;
  ASSERT_TRUE(remove);
  remove->sendActionsForControlEvents(ui::Control::TouchUpInside);
  harness.advance(0.5);
  EXPECT_EQ(tiles(), (Names{"资讯", "药典", "检查手册", "临床指南", "更多"}));
  EXPECT_EQ(names(*choice().moreArray()), Names{"招聘"});
}

TEST_F(ServiceGridTest, ATapOpensTheTilesServiceAndMoreOpensNothing) {
  openHome();
  // `opens` holds bare class names, and the check adds the "push " that outcome() reports for a
  // pushed screen. "更多" is tapped like the rest but must give "nothing".
  const struct {
    int item;
    std::string opens;
  } cases[] = {{0, "EmploymentViewController"}, {1, "ConsultController"}, {2, "PharmaController"},
               {3, "CheckBookController"},      {4, "ClinicGuideViewController"}, {5, "nothing"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(harness.tap(tile(c.item)->contentView())) << harness.lastError();
    EXPECT_EQ(outcome(), c.opens == "nothing" ? "nothing" : "push " + c.opens);
    reset();
  }
}

TEST_F(ServiceGridTest, TheAddPageShowsSevenRowsWithTheWaitingBadgeOnlyOnVideo) {
  auto page = AllocDeallocViewController::create<AddServiceViewController>();
  navigation = ZVNavigationController::create(ui::ViewController::create());
  harness.host(navigation);
  navigation->pushViewController(page, false);
  base::RunLoop::main().runPending();
  EXPECT_EQ(page->title(), "添加服务");
  auto table = harness.find<ui::TableView>();
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->isHidden());
  ASSERT_EQ(table->numberOfRowsInSection(0), 7);
  // These records are the page's own, not the grid's: "资讯" is called "医学资讯" here, two further
  // services follow, and "更多" is missing.
  const Names expected{"招聘", "医学资讯", "药典", "检查手册", "临床指南", "医学文献", "医学视频"};
  const Names pictures{"jobService_selected",   "informationService_Selected", "pharmacopoeiasService_selected",
                       "checkService_selected", "clinicalGuide_selected",      "documentService_Selected",
                       "video_selected"};
  for (int row = 0; row < 7; ++row) {
    SCOPED_TRACE(row);
    auto cell = std::dynamic_pointer_cast<AddServiceTableViewCell>(table->cellForRowAtIndexPath({0, row}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->dic()->serviceName, expected[static_cast<std::size_t>(row)]);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, row}).height(), 50);
    // The two images are told apart by the view holding them: the badge is a button's background,
    // the service's picture sits in an image view. An empty string means no image was set.
    std::string badge, picture;
    for (const auto& view : cell->contentView()->subviews()) {
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
        badge = button->currentBackgroundImage() ? button->currentBackgroundImage()->name() : "";
      if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view))
        picture = image->image() ? image->image()->name() : "";
    }
    EXPECT_EQ(badge, row == 6 ? "addservice_pleaseWait" : "addservice_hasadd");
    EXPECT_EQ(picture, pictures[static_cast<std::size_t>(row)]);
  }
  EXPECT_TRUE(harness.shows("最新、最全的医学视频在线观看"));
  ASSERT_TRUE(harness.tap("药典")) << harness.lastError();
  harness.advance(0.5);
  EXPECT_TRUE(table->indexPathsForSelectedRows().empty()) << "a tap only takes the selection away";
  EXPECT_EQ(navigation->topViewController(), page);

  // "add" with a record the page does not hold changes nothing; with its own record the
  // page shows what the choice has left to add.
  base::NotificationCenter::defaultCenter().post(ServiceSelectManage::kAdd, service("招聘").get());
  EXPECT_EQ(table->numberOfRowsInSection(0), 7);
  // Row 0 is also called "招聘", like the record posted just before, but it is the object the page
  // holds, so this time the page reacts.
  auto own = std::dynamic_pointer_cast<AddServiceTableViewCell>(table->cellForRowAtIndexPath({0, 0}))->dic();
  base::NotificationCenter::defaultCenter().post(ServiceSelectManage::kAdd, own.get());
  // No service was taken off in this case, so the choice has nothing left to add: the table gives
  // way to the notice.
  EXPECT_TRUE(table->isHidden());
  EXPECT_TRUE(harness.shows("暂无可添加的服务"));
  EXPECT_EQ(choice().allSelectArray()->size(), 6u) << "not one of the grid's records";
}

TEST_F(ServiceGridTest, TheTopRowLaysItselfOutAndOpensTheDoctorsDay) {
  // The layout is checked on a cell built by itself, without a screen. Opening the doctor's day
  // needs the cell inside a hosted home page, hence openHome() further down.
  auto cell = std::make_shared<ServiceTopTableViewCell>();
  cell->initContentView();
  EXPECT_EQ(cell->frame(), (ui::Rect{0, 0, 375, 94}));
  std::vector<ui::Rect> icons, labels, lines;
  for (const auto& view : cell->contentView()->subviews()) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) labels.push_back(label->frame());
    if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view)) {
      // The divider is an image view like the icons and is recognised by its picture's name.
      if (image->image() && image->image()->name() == "line")
        lines.push_back(image->frame());
      else
        icons.push_back(image->frame());
    }
  }
  // Each column is 375 / 4 = 93.75 wide with a 40-point icon centred in it, so the icons start at
  // x = 26.875 and 120.625. The divider stands on the border between the two columns, at 93.75.
  EXPECT_EQ(icons, (std::vector<ui::Rect>{{(93.75 - 40) / 2, 15, 40, 40}, {93.75 + (93.75 - 40) / 2, 15, 40, 40}}));
  EXPECT_EQ(labels, (std::vector<ui::Rect>{{0, 60, 93.75, 30}, {93.75, 60, 93.75, 30}}));
  EXPECT_EQ(lines, (std::vector<ui::Rect>{{93.75, 18, 1, 54}}));

  openHome();
  auto top = harness.findClass("ServiceTopTableViewCell");
  ASSERT_TRUE(top);
  std::dynamic_pointer_cast<ServiceTopTableViewCell>(top)->onclickButton();
  EXPECT_EQ(outcome(), "push DoctorOneDayViewController");
}

}  // namespace
}  // namespace clinic_test
