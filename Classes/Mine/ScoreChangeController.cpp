/*
 * Shows the points and the wallet balance above the packs and lets a tap on a pack start its
 * exchange. viewDidLoad builds the table and calls getRecordData, whose accepted answer replaces
 * allScoreModel_ and reloads the table, so the header is built from the new totals. A tap reads
 * the balance and the pack's price through amountOf, then either shows a short notice or pushes
 * the exchange page with the pack and the totals. The static helpers use no state of the page.
 */
#include "Mine/ScoreChangeController.h"

#include <algorithm>
#include <cmath>

#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Mine/MySourceController.h"
#include "Mine/PointsHud.h"
#include "Mine/ScoreListCell.h"
#include "Mine/TradeScoreController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "base/CheckedNumber.h"
#include "services/Analytics.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace scoreChangeTexts = MineTexts::ScoreChange;

constexpr double kHudSeconds = 2;
// The byte length of "积分" and of "￥" in UTF-8.
constexpr std::size_t kPointsUnitBytes = 6;
constexpr std::size_t kCurrencyBytes = 3;
// Indexed by the tapped row, so it must keep the order and length of packs(): row 1 is the "￥20"
// pack and reports scorerecharge20.
const char* const kPackEvents[] = {"scorerecharge5", "scorerecharge20", "scorerecharge50", "scorerecharge100"};

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

std::shared_ptr<ui::Label> centred(ui::Rect frame, const std::string& text, double size, const char* colour) {
  auto made = ui::Label::create(frame);
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(hex(colour));
  made->setTextAlignment(ui::TextAlignment::Center);
  made->setText(text);
  return made;
}

std::shared_ptr<ui::View> line(double y, double width) {
  auto made = ui::View::create({0, y, width, 0.5});
  made->setBackgroundColor(hex("#cdcdcd"));
  return made;
}

}  // namespace

double ScoreChangeController::amountOf(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  // Dropping the commas first matters: "1,250.50" reads as 1250.5, while a leading read of the
  // text as it came would stop at 1.
  const double amount = base::checkedNumber<double>(digits, base::NumberReading::Leading).value_or(0);
  return amount < 0 ? 0 : amount;
}

std::string ScoreChangeController::priceOf(const ScoreListModel& pack) {
  // The cut counts bytes: "￥20" has 5, and skipping the first 3 leaves "20". A text no longer than
  // the sign gives an empty price, which amountOf reads as 0.
  return pack.money.size() > kCurrencyBytes ? pack.money.substr(kCurrencyBytes) : std::string();
}

std::string ScoreChangeController::pointsOf(const ScoreListModel& pack) {
  // "20000积分" is 11 bytes long, so 11 - 6 = 5 bytes remain: "20000". The length check also keeps
  // the unsigned subtraction from wrapping round on a shorter text.
  return pack.score.size() > kPointsUnitBytes ? pack.score.substr(0, pack.score.size() - kPointsUnitBytes)
                                              : std::string();
}

const std::vector<ScoreListModel>& ScoreChangeController::packs() {
  // Built on the first call and kept for the rest of the run, so references to the list or to a
  // pack stay valid.
  static const std::vector<ScoreListModel> all = {
      {"5000积分", "￥5"}, {"20000积分", "￥20"}, {"50000积分", "￥50"}, {"100000积分", "￥100"}};
  return all;
}

std::shared_ptr<ui::View> ScoreChangeController::balanceBand(const std::string& points, const std::string& balance) {
  const double width = ui::Screen::main().bounds().width();
  const double half = width / 2;
  // Half a point taller than the band, to make room for the line drawn at 75.
  auto whole = ui::View::create({0, 0, width, 75.5});
  auto band = ui::View::create({0, 0, width, 75});
  band->setBackgroundColor(ui::Color::whiteColor());
  band->addSubview(centred({0, 16, half, 23}, points, 23, "#222222"));
  band->addSubview(centred({0, 50, half, 16}, scoreChangeTexts::kPointsCaption, 16, "#888888"));
  band->addSubview(centred({half, 16, half, 23}, balance, 23, "#222222"));
  band->addSubview(centred({half, 50, half, 16}, scoreChangeTexts::kBalanceCaption, 16, "#888888"));
  whole->addSubview(band);
  whole->addSubview(line(75, width));
  return whole;
}

void ScoreChangeController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(scoreChangeTexts::kTitle);
  auto self = selfAs<ScoreChangeController>();
  tbScore_ = ui::TableView::create(view()->bounds());
  // The controller holds the table, so the table is given weak pointers back; strong ones would
  // let the two keep each other alive.
  tbScore_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbScore_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbScore_);
  getRecordData();
}

void ScoreChangeController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tbScore_) tbScore_->setFrame(view()->bounds());
}

void ScoreChangeController::getRecordData() {
  // Each read takes a new ticket and only the latest one's answer may touch the page. With two
  // reads under way, the first answer returns early and leaves both the loading sign and the
  // totals to the second.
  const RequestGeneration::Ticket ticket = generation_.start();
  std::weak_ptr<ScoreChangeController> weak = weakSelf<ScoreChangeController>();
  const bool sent =
      MineApi::pointsDetail(MineApi::PointsList::Balance, 1, [weak, ticket](const ApiAnswer<MineApi::PointsPage>& answer) {
        auto self = weak.lock();
        if (!self || !self->generation_.isLatest(ticket)) return;
        self->removeLoading();
        if (!answer.isAccepted()) {
          // A refusal shows the answer's own text, other failures the network text. Totals from an
          // earlier read stay in place either way.
          ScreenMessage::showMessage(answer.isRefused() ? answer.text() : MineTexts::MySource::kNetworkFailedText);
          return;
        }
        self->allScoreModel_ = answer.value().points;
        self->tbScore_->reloadData();
      });
  // The loading sign goes up only for a request that was sent, because it is the answer that takes
  // it down.
  if (sent) addLoading();
}

int ScoreChangeController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(packs().size()); }

std::shared_ptr<ui::TableViewCell> ScoreChangeController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
  auto cell = ScoreListCell::cellWithTableView(table);
  cell->setModel(packs().at(static_cast<std::size_t>(path.row)));
  cellLineTool_.addCellLines(*cell, CellLineTool::listLineTypes(path.row, static_cast<int>(packs().size())));
  return cell;
}

std::optional<double> ScoreChangeController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> ScoreChangeController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> ScoreChangeController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

std::shared_ptr<ui::View> ScoreChangeController::viewForHeaderInSection(ui::TableView&, int) {
  const double width = ui::Screen::main().bounds().width();
  // Until a first answer has come, an empty model stands in, and both figures show as "0".
  const AllScoreModel model = allScoreModel_.value_or(AllScoreModel{});
  auto header = ui::View::create({0, 0, width, kHeaderHeight});
  header->addSubview(
      balanceBand(model.total_score.empty() ? "0" : model.total_score, model.balance.empty() ? "0" : model.balance));
  // The balance band ends at 75.5, which leaves a gap of 15.5 above this strip; 91 + 50 gives the
  // 141 of kHeaderHeight, so a change to one of these needs the others changed too.
  auto strip = ui::View::create({0, 91, width, 50});
  strip->setBackgroundColor(ui::Color::whiteColor());
  strip->addSubview(line(0, width));
  auto caption = ui::Label::create({16, 17, 200, 16});
  caption->setFont(ui::Font::systemFont(16));
  caption->setTextColor(hex("#222222"));
  caption->setText(scoreChangeTexts::kPacksCaption);
  strip->addSubview(caption);
  header->addSubview(strip);
  return header;
}

std::shared_ptr<ui::View> ScoreChangeController::viewForFooterInSection(ui::TableView&, int) {
  const double width = ui::Screen::main().bounds().width();
  auto footer = ui::View::create({0, 0, width, kFooterHeight});
  auto note = ui::Label::create({16, 10, width - 32, 40});
  note->setNumberOfLines(0);
  note->setFont(ui::Font::systemFont(13));
  note->setTextColor(hex("#6d6d72"));
  note->setText(scoreChangeTexts::kNote);
  footer->addSubview(note);
  return footer;
}

void ScoreChangeController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // The row indexes both packs() and kPackEvents, so one outside the list is turned away before
  // either is read.
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= packs().size()) return;
  const ScoreListModel& pack = packs()[static_cast<std::size_t>(path.row)];
  // Reported before the balance is checked, so taps on packs the balance does not cover are
  // counted as well.
  services::Analytics::shared()->event(kPackEvents[path.row]);
  // Without totals the text is empty and the balance counts as 0, so every pack is refused until
  // an answer has arrived.
  const double balance = amountOf(allScoreModel_ ? allScoreModel_->balance : std::string());
  // An exact match is enough: for the "￥5" pack "4.99" brings the notice, while "5.00" goes on to
  // the exchange.
  if (balance < amountOf(priceOf(pack))) {
    PointsHud::showText(view(), scoreChangeTexts::kShortBalanceText, 0, kHudSeconds);
    return;
  }
  // The title, the pack and the totals are all handed over before the push, so the exchange page
  // has them by the time it is shown.
  auto exchange = AllocDeallocViewController::create<TradeScoreController>();
  std::string title = scoreChangeTexts::kExchangeTitlePrefix;
  title += pack.score;
  exchange->setTitle(title);
  exchange->setScoreListModel(pack);
  exchange->setAllScoreModel(allScoreModel_.value_or(AllScoreModel{}));
  if (auto navigation = navigationController()) navigation->pushViewController(exchange, true);
}
