/*
 * Lists the entries of points about to lapse, page by page, under a header with the amount and the
 * day. The first page is asked for in viewDidLoad and later ones by the refresh footer; both go
 * through getRecordData, where paging_ supplies the request and judges whether its answer still
 * counts. apply then stores the header's figures, merges the page into arrScore_, updates the rows
 * and sets the footer. Header texts are made from the stored figures, whether the header is being
 * built or only refreshed.
 */
#include "Mine/ScoreOverController.h"

#include "Mine/MineTexts.h"
#include "Mine/MySourceController.h"
#include "Mine/ScoreRuleController.h"
#include "Mine/SourceCell.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace scoreOverTexts = MineTexts::ScoreOver;

// A tiny positive height in place of zero, since UIKit's grouped tables can answer a zero with
// their default gap.
constexpr double kNoGap = 0.00001;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

std::shared_ptr<ui::Label> label(ui::Rect frame, const std::string& text, double size, const char* colour) {
  auto made = ui::Label::create(frame);
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(hex(colour));
  made->setText(text);
  return made;
}

}  // namespace

void ScoreOverController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(scoreOverTexts::kTitle);
  auto self = selfAs<ScoreOverController>();
  tbScore_ = ui::TableView::create(view()->bounds());
  tbScore_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbScore_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbScore_);
  // This read starts before the footer exists, so the code that handles answers checks footer_
  // before using it.
  getRecordData(true);
  footer_ = ui::RefreshFooter::create(self, &ScoreOverController::loadMore);
  tbScore_->setRefreshFooter(footer_);
}

void ScoreOverController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tbScore_) tbScore_->setFrame(view()->bounds());
}

void ScoreOverController::getRecordData(bool first) {
  const ListPaging::Request request = first ? paging_.first() : paging_.next();
  std::weak_ptr<ScoreOverController> weak = weakSelf<ScoreOverController>();
  const bool sent = MineApi::pointsDetail(
      MineApi::PointsList::Expiring, request.page, [weak, request](const ApiAnswer<MineApi::PointsPage>& answer) {
        auto self = weak.lock();
        if (!self) return;
        // Only first-page requests put up the loading sign, so only their answers take it down. It
        // happens before the check below, so that an answer which no longer counts still removes
        // its sign.
        if (!request.next) self->removeLoading();
        if (!self->paging_.arrived(request)) {
          // The answer is dropped, but a footer that asked for it must still stop spinning.
          if (request.next && self->footer_) self->footer_->endRefreshing();
          return;
        }
        self->apply(request, answer);
      });
  // With nothing sent, the footer is released here instead of by an answer. A first read has
  // nothing to undo, as its loading sign goes up only after this check.
  if (!sent) {
    if (!first && footer_) footer_->endRefreshing();
    return;
  }
  if (first) addLoading();
}

void ScoreOverController::apply(const ListPaging::Request& request, const ApiAnswer<MineApi::PointsPage>& answer) {
  if (!answer.isAccepted()) {
    // A failed page leaves the rows and the header's figures as they were; only the footer's
    // spinner has to end.
    if (request.next && footer_) footer_->endRefreshing();
    ScreenMessage::showMessage(answer.isRefused() ? answer.text() : MineTexts::MySource::kNetworkFailedText);
    return;
  }
  const MineApi::PointsPage& reply = answer.value();
  // Taken from each accepted page, not just the first, so the header follows the newest answer.
  goneScoreStr_ = reply.points.gone_score;
  endTimeStr_ = reply.points.endtime;
  // Has to be read before takeOfTotal changes arrScore_. With 20 rows shown and 20 more added,
  // showRows gets 20 and 40; for a page that replaces the list it gets 0 and the new size.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : arrScore_.size();
  paging_.takeOfTotal(request, arrScore_, reply.detail, reply.total);
  // If the header's labels are gone, the stored figures are enough: viewForHeaderInSection reads
  // them when it builds the next header.
  if (auto amount = amountLabel_.lock()) amount->setText(amountText());
  if (auto expiry = expiryLabel_.lock()) expiry->setText(expiryText());
  // The entry that was last loses its closing line.
  ListPaging::showRows(*tbScore_, 0, kept, arrScore_.size(), true);
  if (!footer_) return;
  // Ending the refresh first gives showFooter the last word on the footer's state.
  if (request.next) footer_->endRefreshing();
  paging_.showFooter(footer_.get());
}

void ScoreOverController::gotoRuleView() {
  services::Analytics::shared()->event("scorerule");
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<ScoreRuleController>(), true);
}

std::string ScoreOverController::amountText() const {
  std::string text = scoreOverTexts::kAmountPrefix;
  text += goneScoreStr_;
  return text;
}

std::string ScoreOverController::expiryText() const {
  if (!endTimeStr_) return {};
  std::string text = scoreOverTexts::kExpiryPrefix;
  text += *endTimeStr_;
  text += scoreOverTexts::kExpirySuffix;
  return text;
}

int ScoreOverController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(arrScore_.size()); }

std::shared_ptr<ui::TableViewCell> ScoreOverController::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& path) {
  auto cell = SourceCell::footerCellWithTableView(table);
  // at throws for a row past the end, so the table's rows must keep step with arrScore_; apply
  // changes both in one go.
  cell->setScoreDetailModel(arrScore_.at(static_cast<std::size_t>(path.row)));
  cellLineTool_.addCellLines(*cell, CellLineTool::listLineTypes(path.row, static_cast<int>(arrScore_.size())));
  return cell;
}

std::optional<double> ScoreOverController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return SourceCell::kEntryHeight;
}

std::optional<double> ScoreOverController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> ScoreOverController::heightForFooterInSection(ui::TableView&, int) { return kNoGap; }

std::shared_ptr<ui::View> ScoreOverController::viewForHeaderInSection(ui::TableView&, int) {
  const double width = ui::Screen::main().bounds().width();
  auto header = ui::View::create({0, 0, width, kHeaderHeight});
  auto band = ui::View::create({0, 0, width, 90});
  band->setBackgroundColor(ui::Color::whiteColor());
  auto amount = label({16, 16, width - 16, 17}, amountText(), 17, "#222222");
  band->addSubview(amount);
  // Held weakly because the band owns the label. A header built again puts its own labels here, so
  // apply writes to the newest ones.
  amountLabel_ = amount;
  auto expiry = label({16, 40, width - 32, 17}, expiryText(), 13, "#999999");
  expiryLabel_ = expiry;
  expiry->setNumberOfLines(0);
  band->addSubview(expiry);
  band->addSubview(label({16, 60, 60, 17}, scoreOverTexts::kDetailCaption, 13, "#999999"));
  auto rules = ui::Button::create(ui::Button::Type::Custom, {70, 60, 60, 17});
  rules->setTitle(std::string(scoreOverTexts::kRuleButton));
  rules->titleLabel()->setFont(ui::Font::systemFont(13));
  rules->setTitleColor(hex("#FF933B"));
  rules->addTarget(selfAs<ScoreOverController>(), &ScoreOverController::gotoRuleView, ui::Control::TouchUpInside);
  band->addSubview(rules);
  auto line = ui::View::create({0, 90, width, 0.5});
  line->setBackgroundColor(hex("#cdcdcd"));
  header->addSubview(band);
  header->addSubview(line);
  return header;
}
