/*
 * Shows the points summary and a paged list of point entries in a table of two sections. The first
 * page is requested when the view loads and further pages through the refresh footer; paging_
 * decides whether an answer is still wanted, and apply then stores it and redraws. The table
 * callbacks read allScoreModel_ and arrRecord_ directly, so both must be up to date before the
 * table is told of a change. The summary cell hands its three taps back through callbacks that
 * open further screens, the third depending on the user's identity.
 */
#include "Mine/MySourceController.h"

#include "Account/DoctorIdenTool.h"
#include "Mine/MineTexts.h"
#include "Mine/PointsHud.h"
#include "Mine/ScoreChangeController.h"
#include "Mine/ScoreOverController.h"
#include "Mine/ScoreRuleController.h"
#include "Mine/SourceCell.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "services/Analytics.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace mySourceTexts = MineTexts::MySource;

// A positive height too small to see, used in place of zero for the first section's header and for
// the footers.
constexpr double kNoGap = 0.00001;
constexpr double kSmallScreenHeight = 480;
constexpr double kNoDataOnSmallScreen = 277;
constexpr double kNoDataAllowance = 275;
constexpr double kHudOffset = 150;
constexpr double kHudSeconds = 2;
constexpr int kHeaderLineType = 3;

void event(const char* name) { services::Analytics::shared()->event(name); }

void push(BasicViewController& from, const std::shared_ptr<ui::ViewController>& screen) {
  if (auto navigation = from.navigationController()) navigation->pushViewController(screen, true);
}

}  // namespace

void MySourceController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(MineTexts::MySource::kTitle);
  auto self = selfAs<MySourceController>();
  tbSource_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  // The controller owns the table, so the table gets weak pointers back; strong ones would keep
  // both alive for good.
  tbSource_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbSource_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  footer_ = ui::RefreshFooter::create(self, &MySourceController::loadMore);
  tbSource_->setRefreshFooter(footer_);
  view()->addSubview(tbSource_);
  getRecordData(true);
}

void MySourceController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The check covers a layout pass that comes before viewDidLoad has made the table.
  if (tbSource_) tbSource_->setFrame(view()->bounds());
}

void MySourceController::getRecordData(bool first) {
  const ListPaging::Request request = first ? paging_.first() : paging_.next();
  std::weak_ptr<MySourceController> weak = weakSelf<MySourceController>();
  const bool sent = MineApi::pointsDetail(
      MineApi::PointsList::Entries, request.page, [weak, request](const ApiAnswer<MineApi::PointsPage>& answer) {
        auto self = weak.lock();
        if (!self) return;
        // Done before the arrival check, so the loading sign also goes away when the answer itself
        // is dropped.
        if (!request.next) self->removeLoading();
        // An answer that paging_ no longer accepts leaves the list and the summary untouched; only
        // the footer's spinner is stopped.
        if (!self->paging_.arrived(request)) {
          if (request.next) self->footer_->endRefreshing();
          return;
        }
        self->apply(request, answer);
      });
  // When nothing was sent, the footer is released here and the user is told to log in. The loading
  // sign has not been put up yet at this point, so there is none to remove.
  if (!sent) {
    if (!first) footer_->endRefreshing();
    showAndDisHud(mySourceTexts::kLoginFirstText);
    return;
  }
  if (first) addLoading();
}

void MySourceController::apply(const ListPaging::Request& request, const ApiAnswer<MineApi::PointsPage>& answer) {
  // A failed answer keeps the entries already shown. The server's own text is used for a refusal,
  // the network text for other failures.
  if (!answer.isAccepted()) {
    if (request.next) footer_->endRefreshing();
    showMessage(answer.isRefused() ? answer.text() : mySourceTexts::kNetworkFailedText);
    return;
  }
  const MineApi::PointsPage& reply = answer.value();
  allScoreModel_ = reply.points;
  // Taken before takeOfTotal changes the list, as it marks where the new rows start: if 10 entries
  // are appended to 20, showRows gets 20 and 30. It is 0 when the page replaces the list.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : arrRecord_.size();
  paging_.takeOfTotal(request, arrRecord_, reply.detail, reply.total);
  // Also true when the list was empty. Section 1 then held one placeholder row that stands for no
  // entry, so the row counts would not fit an insertion and the whole table is reloaded.
  if (kept == 0) {
    tbSource_->reloadData();
  } else {
    // The points over the entries are drawn again with the page, and the entry that was last
    // loses its closing line.
    tbSource_->beginUpdates();
    tbSource_->reloadRowsAtIndexPaths({ui::IndexPath::forRow(0, 0)}, ui::TableView::RowAnimation::None);
    ListPaging::showRows(*tbSource_, 1, kept, arrRecord_.size(), true);
    tbSource_->endUpdates();
  }
  if (request.next) footer_->endRefreshing();
  paging_.showFooter(footer_.get());
}

void MySourceController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }

void MySourceController::showAndDisHud(const std::string& text) {
  PointsHud::showText(view(), text, kHudOffset, kHudSeconds);
}

void MySourceController::rechargeGate() {
  event("scorerecharge");
  // Asked for on each tap instead of being kept in the controller.
  const int identity = DoctorIdenTool::backIden();
  if (identity == DoctorIdenTool::kDoctorCertified || identity == DoctorIdenTool::kExpertCertified)
    return push(*this, AllocDeallocViewController::create<ScoreChangeController>());
  // A range test, so it covers both end codes and whatever lies between them; every other code
  // that gets this far is told it is uncertified.
  const bool student = identity >= DoctorIdenTool::kStudentCertified && identity <= DoctorIdenTool::kStudentNotCertified;
  showAndDisHud(student ? mySourceTexts::kStudentText : mySourceTexts::kUncertifiedText);
}

double MySourceController::noDataHeight() {
  // Only a screen exactly 480 high gets the fixed height. Otherwise the placeholder follows the
  // view: one 600 high gives 600 - 275 = 325.
  if (ui::Screen::main().bounds().height() == kSmallScreenHeight) return kNoDataOnSmallScreen;
  return view()->bounds().height() - kNoDataAllowance;
}

int MySourceController::numberOfSections(ui::TableView&) { return 2; }

int MySourceController::numberOfRowsInSection(ui::TableView&, int section) {
  // An empty list still reports one row, which cellForRowAtIndexPath fills with the placeholder;
  // the two tests have to agree.
  if (section == 0 || arrRecord_.empty()) return 1;
  return static_cast<int>(arrRecord_.size());
}

std::shared_ptr<ui::TableViewCell> MySourceController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
  if (path.section == 0) {
    auto cell = SourceCell::headerCellWithTableView(table);
    // Until the first accepted answer there is no summary, so the cell is drawn from a default
    // model.
    cell->setAllScoreModel(allScoreModel_.value_or(AllScoreModel{}));
    std::weak_ptr<MySourceController> weak = weakSelf<MySourceController>();
    // Held weakly because the controller owns the table and the table holds its cells; a strong
    // pointer here would close a cycle.
    cell->resumeBlockOne = [weak] {
      auto self = weak.lock();
      if (!self) return;
      event("scorerule");
      push(*self, AllocDeallocViewController::create<ScoreRuleController>());
    };
    cell->resumeBlockTwo = [weak] {
      auto self = weak.lock();
      if (!self) return;
      event("overduescore");
      push(*self, AllocDeallocViewController::create<ScoreOverController>());
    };
    cell->resumeBlockThree = [weak] {
      if (auto self = weak.lock()) self->rechargeGate();
    };
    cellLineTool_.addCellLine(*cell, kHeaderLineType);
    return cell;
  }
  if (arrRecord_.empty()) {
    auto cell = SourceCell::noDataCellWithTableView(table);
    cellLineTool_.addCellLine(*cell, 0);
    return cell;
  }
  auto cell = SourceCell::footerCellWithTableView(table);
  // The row is a valid index because the row count comes from this same list; at() would throw if
  // the list shrank without the table being told.
  cell->setScoreDetailModel(arrRecord_.at(static_cast<std::size_t>(path.row)));
  // The lines depend on the row's place and on the entry count, so a row that stops being the last
  // has to be drawn again.
  cellLineTool_.addCellLines(*cell, CellLineTool::listLineTypes(path.row, static_cast<int>(arrRecord_.size())));
  return cell;
}

std::optional<double> MySourceController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.section == 0) return kHeaderHeight;
  return arrRecord_.empty() ? noDataHeight() : SourceCell::kEntryHeight;
}

std::optional<double> MySourceController::heightForHeaderInSection(ui::TableView&, int section) {
  return section == 0 ? kNoGap : kSectionHeaderHeight;
}

std::optional<double> MySourceController::heightForFooterInSection(ui::TableView&, int) { return kNoGap; }

std::shared_ptr<ui::View> MySourceController::viewForHeaderInSection(ui::TableView&, int section) {
  if (section == 0) return nullptr;
  const double width = ui::Screen::main().bounds().width();
  auto header = ui::View::create({0, 0, width, kSectionHeaderHeight});
  // The band starts 16 below the section's top, leaving a gap above it. In its height of 50 the
  // caption is centred: 17 above, 16 of text, 17 below.
  auto band = ui::View::create({0, 16, width, 50});
  band->setBackgroundColor(ui::Color::whiteColor());
  auto caption = ui::Label::create({16, 17, 100, 16});
  caption->setFont(ui::Font::systemFont(16));
  // Black stands in if the colour text cannot be read.
  caption->setTextColor(UIColorExtension::colorWithHexString("#222222").value_or(ui::Color::blackColor()));
  caption->setText(mySourceTexts::kSectionTitle);
  band->addSubview(caption);
  header->addSubview(band);
  return header;
}

void MySourceController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Rows open nothing themselves, so the selection is cleared at once; the summary's actions come
  // through its cell's callbacks.
  table.deselectRowAtIndexPath(path, false);
}
