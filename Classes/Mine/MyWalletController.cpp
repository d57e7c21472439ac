/*
 * Shows two wallet amounts above a bill table and fills both from pages sent by the server. The
 * first load, the pull-down and the pull-up all go through load, which takes a page request from
 * paging_, sends it and hands an answer that is still current to apply. There the entries join
 * billArray_ and are filed by month in sections_, which holds positions in billArray_ rather than
 * the entries. The table callbacks read both members together, so the two must change in step.
 */
#include "Mine/MyWalletController.h"

#include <algorithm>

#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Mine/MyWalletModel.h"
#include "Mine/MyWalletTableViewCell.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "base/Text.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace {

namespace walletTexts = MineTexts::Wallet;

constexpr double kTopHeight = 150;
constexpr double kRowHeight = 64;
constexpr double kSectionHeader = 34;
constexpr const char* kAmountFont = "HelveticaNeue";

// A colour text that does not parse gives black, so callers need no failure path.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

std::shared_ptr<ui::Label> label(double size, const char* color, ui::Rect frame) {
  auto made = ui::Label::create();
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(hex(color));
  made->setFrame(frame);
  made->setTextAlignment(ui::TextAlignment::Center);
  return made;
}

// The plain text goes in first because amountText gives nothing for an amount without a point;
// such an amount then keeps the label's own font.
void setAmount(ui::Label& label, const std::string& value, double big, double small) {
  label.setText(value);
  if (auto text = MyWalletController::amountText(value, big, small)) label.setAttributedText(*text);
}

}  // namespace

std::optional<ui::AttributedString> MyWalletController::amountText(const std::string& value, double big, double small) {
  const std::size_t point = value.find('.');
  if (point == std::string::npos) return std::nullopt;
  ui::AttributedString text(value);
  // Font ranges count UTF-16 units while find gives a byte offset, so the part before the point is
  // measured again. For "12.50" whole is 2: two characters get the big font, and the remaining
  // three, point included, the small one.
  const std::size_t whole = base::text::utf16Length(std::string_view(value).substr(0, point));
  text.addFont(0, whole, ui::Font::named(kAmountFont, big));
  text.addFont(whole, text.length() - whole, ui::Font::named(kAmountFont, small));
  return text;
}

void MyWalletController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<MyWalletController>();
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().width();
  topView_ = ui::View::create({0, 0, width, kTopHeight});
  topView_->setBackgroundColor(hex("#0dc3ce"));
  auto yesterdayCaption = label(13, "#ffffff", {0, 16, width, 18});
  yesterdayCaption->setText(walletTexts::kYesterdayCaption);
  topView_->addSubview(yesterdayCaption);
  yesterdayIncomeLabel_ = label(30, "#ffffff", {0, 38, width, 40});
  topView_->addSubview(yesterdayIncomeLabel_);
  auto balanceCaption = label(12, "#ffffff", {0, 92, width, 18});
  balanceCaption->setText(walletTexts::kBalanceCaption);
  topView_->addSubview(balanceCaption);
  accountBalanceLabel_ = label(14, "#ffffff", {0, 112, width, 24});
  topView_->addSubview(accountBalanceLabel_);
  root->addSubview(topView_);

  incomeTableView_ = ui::TableView::create();
  // The table gets weak pointers because this controller owns it; strong ones back would keep both
  // alive.
  incomeTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  incomeTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  incomeTableView_->setTableFooterView(ui::View::create());
  root->addSubview(incomeTableView_);
  // Gives the table its first frame; a layout pass before this point returns early because there
  // is no table yet.
  viewDidLayoutSubviews();
  getWalletArray();
  incomeTableView_->setRefreshHeader(ui::RefreshHeader::create(self, &MyWalletController::beginRefresh));
  auto footer = ui::RefreshFooter::create(self, &MyWalletController::loadmore);
  // Stays hidden until a page has been applied and showFooter decides.
  footer->setHidden(true);
  incomeTableView_->setRefreshFooter(footer);
}

void MyWalletController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (!incomeTableView_) return;
  const ui::Rect bounds = view()->bounds();
  // A view lower than the top area gives a height of 0 instead of a negative one.
  incomeTableView_->setFrame({0, kTopHeight, bounds.width(), std::max(0.0, bounds.height() - kTopHeight)});
}

void MyWalletController::getWalletArray() { load(Load::First); }
void MyWalletController::beginRefresh() { load(Load::Refresh); }
void MyWalletController::loadmore() { load(Load::More); }

// A pull-up asks for the next page; the first load and a pull-down both ask for the first one and
// differ in the spinner to stop and in what a failure shows.
void MyWalletController::load(Load kind) {
  const ListPaging::Request request = kind == Load::More ? paging_.next() : paging_.first();
  std::weak_ptr<MyWalletController> weak = weakSelf<MyWalletController>();
  MineApi::bill(request.page, [weak, kind, request](const ApiAnswer<MyWalletModel>& answer) {
    // The answer can arrive after the controller is gone; the lock then gives null and nothing is
    // touched.
    auto self = weak.lock();
    if (!self) return;
    // The spinners stop before the check for outdated answers, so that a dropped or refused answer
    // ends its animation too.
    if (kind == Load::Refresh) self->incomeTableView_->refreshHeader()->endRefreshing();
    if (kind == Load::More) self->incomeTableView_->refreshFooter()->endRefreshing();
    if (!self->paging_.arrived(request)) return;
    if (answer.isAccepted()) return self->apply(request, answer.value());
    // A pull-down or pull-up that fails leaves the rows as they are and shows no message.
    if (kind != Load::First) return;
    if (answer.isFailed()) {
      ScreenMessage::showMessage(walletTexts::kNetworkFailureText);
    } else {
      ScreenMessage::showMessage(answer.text());
    }
  });
}

// The old state has to be read before it changes: filed and kept are taken ahead of take and of
// the reset of sections_. With 15 rows held and 15 more arriving, filed is 15, so just the entries
// from position 15 on are filed.
void MyWalletController::apply(const ListPaging::Request& request, const MyWalletModel& wallet) {
  initTopView(wallet.yesterdayIncome, wallet.accountBalance);
  const bool replaces = ListPaging::replaces(request);
  const std::size_t filed = replaces ? 0 : billArray_.size();
  // The rows each month held before the page.
  const std::vector<std::size_t> kept = replaces ? std::vector<std::size_t>() : sections_.counts();
  paging_.take(request, billArray_, wallet.incomeArray, wallet.more);
  // The old positions refer to rows that were replaced, so the sections start empty and are
  // refilled from position 0.
  if (replaces) sections_ = WalletSections();
  sections_.append(billArray_, filed);
  paging_.showFooter(incomeTableView_->refreshFooter().get());
  ListPaging::showGrouped(*incomeTableView_, kept, sections_.counts());
}

// An amount without a point shows in the 30 or 14 point system font its label was created with.
void MyWalletController::initTopView(const std::string& yesterday, const std::string& balance) {
  setAmount(*yesterdayIncomeLabel_, yesterday, 30, 24);
  setAmount(*accountBalanceLabel_, balance, 14, 10);
}

// sortedTitles and sortedIncomeArray run in parallel: the title at an index heads the rows at the
// same index.
int MyWalletController::numberOfSections(ui::TableView&) { return static_cast<int>(sections_.sortedTitles.size()); }

int MyWalletController::numberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(sections_.sortedIncomeArray.at(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<ui::TableViewCell> MyWalletController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
  auto cell = MyWalletTableViewCell::cellWithTableView(table);
  // Two lookups are needed: the section and row give a position, and the position gives the entry
  // in billArray_. An index out of range throws from at.
  const auto& rows = sections_.sortedIncomeArray.at(static_cast<std::size_t>(path.section));
  cell->setIncome(billArray_.at(rows.at(static_cast<std::size_t>(path.row))));
  return cell;
}

std::optional<double> MyWalletController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> MyWalletController::heightForHeaderInSection(ui::TableView&, int section) {
  // A month without rows gets height 0, so its title takes no space.
  return sections_.sortedIncomeArray.at(static_cast<std::size_t>(section)).empty() ? 0 : kSectionHeader;
}

std::shared_ptr<ui::View> MyWalletController::viewForHeaderInSection(ui::TableView& table, int section) {
  auto header = ui::View::create({0, 0, table.bounds().width(), kSectionHeader});
  header->setBackgroundColor(ui::Color::rgb255(243, 243, 243));
  auto title = ui::Label::create();
  title->setFrame({10, 6, 100, 22});
  title->setTextColor(hex("#0dc3ce"));
  title->setText(sections_.sortedTitles.at(static_cast<std::size_t>(section)));
  header->addSubview(title);
  return header;
}

void MyWalletController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}
