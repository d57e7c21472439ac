/*
 * Fetches one article's details and builds the page from the answer: title, field lines, abstract
 * and a fixed bottom bar. Loading the view only starts the request, so the labels and buttons
 * don't exist until it succeeds, and code that can run earlier tests for null. DetailModel_ is the
 * shared state: the collect button, the download button and the later requests all read it, and a
 * successful collect request updates it. Visitors can read the details but are sent to the login
 * when they download or collect.
 */
#include "Literature/MedicineViewController.h"

#include <algorithm>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Literature/ArticleDataBase.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/DownLoadViewController.h"
#include "Literature/LiteratureApi.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/LiteratureTexts.h"
#include "Tool/HudHelper.h"
#include "Tool/ScreenStack.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"

namespace {

namespace literatureDetailTexts = LiteratureTexts::Detail;

constexpr double kMargin = 10;
constexpr double kGap = 10;
constexpr double kLineGap = 6;
constexpr double kFontSize = 14;
constexpr double kButtonWidth = 80;
constexpr double kShortTitleLength = 8;

// Black replaces a text that yields no colour.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

// A wrapped label of `text` at `top`, as tall as its lines.
std::shared_ptr<ui::Label> wrapped(const std::string& text, double top, double width, double fontSize,
                                   const char* colour) {
  // Starts with no height, since that is known only once the line count, font and text are set.
  auto label = ui::Label::create({kMargin, top, width, 0});
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(hex(colour));
  label->setText(text);
  // Measuring must come after those settings. The 100000 is just a height that no real text
  // reaches, so the width alone decides the wrapping.
  label->setFrame({kMargin, top, width, label->sizeThatFits({width, 100000}).height});
  return label;
}

}  // namespace

// Counts in UTF-16 units: a title of 8 is returned whole, and one of 9 gives its first 8 set into
// the short title format.
std::string MedicineViewController::barTitle(const std::string& title) {
  if (base::text::utf16Length(title) <= kShortTitleLength) return title;
  return base::text::format(literatureDetailTexts::kShortTitle,
                            base::text::utf16Substr(title, 0, kShortTitleLength).c_str());
}

void MedicineViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(literatureDetailTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto root = view();
  root->setBackgroundColor(ui::Color::rgba(0.92, 0.92, 0.95));
  requestDeatilConnection();
}

void MedicineViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // Runs at each appearance because a download may have finished on a screen pushed from here.
  // Before the details arrive it does nothing.
  showDownloadTitle();
}

bool MedicineViewController::isVisitor() const { return DoctorIdenTool::doctorOrStudent() == 0; }

void MedicineViewController::presentLogin() {
  presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
}

void MedicineViewController::requestDeatilConnection() {
  HudHelper::showMessageWaitetoView(view());
  // The request holds only a weak pointer, so a screen closed in the meantime can go away and its
  // answer is dropped.
  auto weak = weakSelf<MedicineViewController>();
  // A visitor's request carries an empty id in place of the doctor's.
  LiteratureApi::zpDetails(model_.ArticleID, model_.DBID, isVisitor() ? std::string() : DoctorInfo::doctorInfo().pid,
                           [weak](const ApiAnswer<std::shared_ptr<articleDetailMode>>& answer) {
                             auto self = weak.lock();
                             if (!self) return;
                             // The waiting sign goes before the outcome is looked at, so no branch
                             // can leave it standing.
                             HudHelper::hideHUDForView(self->view());
                             // Clears the error view of an earlier failed try, if there is one,
                             // before this answer may add its own.
                             self->removeErrorView(self->view(), kNetworkErrorTag);
                             // A failed request covers the page with the error view, while a
                             // refused one shows the answer's own text. Neither builds the page.
                             if (answer.isFailed()) return self->addSubviewWithNoData(self->view(), kNetworkErrorTag);
                             if (answer.isRefused()) return HudHelper::showError(answer.text());
                             // The model must be stored first, since both calls below read it and
                             // initUIlabel dereferences it unchecked.
                             self->DetailModel_ = answer.value();
                             self->showCollected();
                             self->initUIlabel();
                           });
}

// Needs DetailModel_ to be set. Places the blocks from top to bottom, each one starting where the
// measured height of the one before ends.
void MedicineViewController::initUIlabel() {
  auto root = view();
  const double width = root->bounds().width();
  const double pageHeight = std::max(0.0, root->bounds().height() - kBarHeight);
  const double textWidth = width - 2 * kMargin;
  const articleDetailMode& detail = *DetailModel_;

  scrollView_ = ui::ScrollView::create({0, 0, width, pageHeight});
  scrollView_->setPagingEnabled(true);
  scrollView_->setBounces(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  root->addSubview(scrollView_);

  titleLabel_ = wrapped(detail.Title, kMargin, textWidth, 17, "#333333");
  scrollView_->addSubview(titleLabel_);
  // The running top edge for the next block, in the scroll view's coordinates.
  double top = titleLabel_->frame().maxY() + kGap;

  // The box gets its real height after its lines have been measured.
  bgOne_ = ui::View::create({0, top, width, 0});
  bgOne_->setBackgroundColor(ui::Color::whiteColor());
  scrollView_->addSubview(bgOne_);
  // The pointers refer to strings inside the model, which outlives this loop. The order is the
  // order on screen.
  const std::pair<const char*, const std::string*> lines[] = {
      {literatureDetailTexts::kConferenceLine, &detail.Conference},
      {literatureDetailTexts::kCreatorLine, &detail.Creator},
      {literatureDetailTexts::kSourceLine, &detail.Source},
      {literatureDetailTexts::kKeyWordsLine, &detail.KeyWords},
      {literatureDetailTexts::kYearLine, &detail.Year}};
  // The bottom edge of the last label placed, relative to the box; it stays 0 while no line has
  // been added.
  double lineTop = 0;
  for (const auto& [format, field] : lines) {
    // An empty field takes no line; those below close up.
    if (field->empty()) continue;
    auto label = wrapped(base::text::format(format, field->c_str()), lineTop + kLineGap, textWidth, kFontSize,
                         "#666666");
    bgOne_->addSubview(label);
    lineTop = label->frame().maxY();
  }
  bgOne_->setFrame({0, top, width, lineTop > 0 ? lineTop + kLineGap : 0});
  top = bgOne_->frame().maxY() + kGap;

  bgTow_ = ui::View::create({0, top, width, 0});
  bgTow_->setBackgroundColor(ui::Color::whiteColor());
  scrollView_->addSubview(bgTow_);
  samplelabel_ = ui::Label::create({kMargin, kLineGap, textWidth, 0});
  samplelabel_->setNumberOfLines(0);
  samplelabel_->setFont(ui::Font::systemFont(kFontSize));
  const std::string abstract = base::text::format(literatureDetailTexts::kAbstractLine, detail.Abstract.c_str());
  ui::TextAttributes plain;
  plain.foregroundColor = hex("#666666");
  plain.font = ui::Font::systemFont(kFontSize);
  ui::AttributedString attributed(abstract, plain);
  // Darkens the first two characters, so the range depends on how the abstract's format text
  // begins.
  attributed.addForegroundColor(0, 2, hex("#333333"));
  attributed.addLineSpacing(0, attributed.length(), 10);
  samplelabel_->setAttributedText(attributed);
  // Measured only now, because the line spacing set above adds to the height.
  samplelabel_->setFrame({kMargin, kLineGap, textWidth, samplelabel_->sizeThatFits({textWidth, 100000}).height});
  bgTow_->addSubview(samplelabel_);
  bgTow_->setFrame({0, top, width, samplelabel_->frame().maxY() + kLineGap});
  // The box is built even for an empty abstract and then hidden.
  bgTow_->setHidden(detail.Abstract.empty());
  // A hidden box must not lengthen the page. With a top of 200 and a box 100 high the content ends
  // at 310, but with no abstract it ends at 200.
  const double bottom = detail.Abstract.empty() ? top : bgTow_->frame().maxY() + kGap;
  scrollView_->setContentSize({width, bottom});

  bottomBar_ = ui::View::create({0, pageHeight, width, kBarHeight});
  bottomBar_->setBackgroundColor(ui::Color::rgb255(51, 51, 51));
  // Added to the root view and not to the scroll view, so the bar stays in place while the text
  // scrolls.
  root->addSubview(bottomBar_);
  // The three margins are left, middle and right: at a width of 320 the title runs from 10 to 220
  // and the button from 230 to 310.
  barTitleLabel_ = ui::Label::create({kMargin, 0, width - kButtonWidth - 3 * kMargin, kBarHeight});
  barTitleLabel_->setFont(ui::Font::systemFont(16));
  barTitleLabel_->setTextColor(ui::Color::whiteColor());
  barTitleLabel_->setText(barTitle(detail.Title));
  bottomBar_->addSubview(barTitleLabel_);
  downLoadBtn_ = ui::Button::create(ui::Button::Type::Custom, {width - kButtonWidth - kMargin, 7, kButtonWidth, 33});
  downLoadBtn_->setTag(kDownloadTag);
  downLoadBtn_->setBackgroundColor(hex("#0dc3ce"));
  downLoadBtn_->setTitleColor(ui::Color::whiteColor());
  downLoadBtn_->titleLabel()->setFont(ui::Font::systemFont(16));
  downLoadBtn_->setCornerRadius(3);
  downLoadBtn_->addTarget(selfAs<MedicineViewController>(), &MedicineViewController::downLoadAction,
                          ui::Control::TouchUpInside);
  bottomBar_->addSubview(downLoadBtn_);
  // The button has no title yet, and the call made when the view appeared may have come before it
  // existed.
  showDownloadTitle();
  // Without a full text the button stays visible but faded, and takes no taps.
  if (!detail.offersFullText()) {
    downLoadBtn_->setEnabled(false);
    downLoadBtn_->setAlpha(0.4);
  }
}

void MedicineViewController::showCollected() {
  // A missing model counts as not collected.
  const bool collected = DetailModel_ && DetailModel_->isCollected();
  const char* normal = collected ? "collected_btn_selected" : "collected_btn_normal";
  const char* highlighted = collected ? "collected_btn_selHighlight" : "collected_btn_norHighlight";
  // The first call creates the button and puts it in the navigation bar; later calls only swap the
  // images of that same button.
  if (!collectButton_) {
    collectButton_ = UIBarButtonItemZV::buttonWithNorImage(normal, highlighted, selfAs<MedicineViewController>(),
                                                           &MedicineViewController::collectAction);
    collectButton_->setAccessibilityLabel(literatureDetailTexts::kCollect);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(collectButton_));
    return;
  }
  collectButton_->setBackgroundImage(ui::Image::named(normal));
  collectButton_->setBackgroundImage(ui::Image::named(highlighted), ui::Control::Highlighted);
}

void MedicineViewController::showDownloadTitle() {
  if (!downLoadBtn_ || !DetailModel_) return;
  // The finished file is looked up by the article's title, and an empty result means there is
  // nothing to open.
  const bool held = !ClinicGuideDownloadShareContent::sharedContext()->artDataBase()->finishedFileOf(DetailModel_->Title).empty();
  downLoadBtn_->setTitle(std::string(held ? literatureDetailTexts::kOpen : literatureDetailTexts::kDownload));
}

void MedicineViewController::downLoadAction(ui::Button&) {
  services::Analytics::shared()->event(literatureDetailTexts::kDownloadEvent);
  // The checks run in a fixed order, and the connection comes first, so being offline also stops a
  // file already downloaded from opening.
  if (isNoConnection()) return HudHelper::showError(literatureDetailTexts::kOffline);
  if (isVisitor()) return presentLogin();
  if (!DetailModel_) return;
  auto navigation = navigationController();
  if (!navigation) return;
  // Only a finished download whose file is still here opens; anything else is fetched (again).
  const std::string file =
      ClinicGuideDownloadShareContent::sharedContext()->artDataBase()->finishedFileOf(DetailModel_->Title);
  if (!file.empty()) return navigation->pushViewController(LiteratureScreens::pdfViewer(file), true);
  auto download = AllocDeallocViewController::create<DownLoadViewController>();
  // The download screen gets its article before it is pushed.
  download->setModel(DetailModel_);
  navigation->pushViewController(download, true);
}

void MedicineViewController::collectAction() {
  // The tap is counted before the visitor check, so visitors' taps are included.
  services::Analytics::shared()->event(literatureDetailTexts::kCollectEvent);
  if (isVisitor()) return presentLogin();
  requestDeatilCOLLECTIONConnection();
}

void MedicineViewController::requestDeatilCOLLECTIONConnection() {
  if (isNoConnection()) return HudHelper::showError(literatureDetailTexts::kOffline);
  // While one request is under way further taps are ignored; otherwise two quick taps could send
  // the same change twice.
  if (!DetailModel_ || collecting_) return;
  collecting_ = true;
  // Fixed when the request is sent and captured by the callback, so the answer is applied to the
  // change that was asked for.
  const bool remove = DetailModel_->isCollected();
  auto weak = weakSelf<MedicineViewController>();
  LiteratureApi::zpCollect(*DetailModel_, DoctorInfo::doctorInfo().pid, remove,
                           [weak, remove](const ApiAnswer<int>& answer) {
                             auto self = weak.lock();
                             if (!self) return;
                             // Cleared ahead of every outcome; if a failure left it set, the
                             // collect button would ignore all later taps.
                             self->collecting_ = false;
                             if (answer.isFailed()) {
                               if (remove) HudHelper::showError(LiteratureTexts::kUnreachable);
                               return;
                             }
                             if (answer.isRefused()) return HudHelper::showError(answer.text());
                             // The model is changed here without fetching the details again, and
                             // before showCollected, which picks the images from it.
                             self->DetailModel_->info =
                                 remove ? articleDetailMode::kNotCollected : articleDetailMode::kCollected;
                             self->showCollected();
                             HudHelper::showError(remove ? literatureDetailTexts::kCollectRemoved
                                                         : literatureDetailTexts::kCollectTaken);
                             // If the screen was opened from the collection list, removing the
                             // article also closes it, unless another screen now lies on top.
                             if (remove && self->isCollectList_) ScreenStack::popIfOnTop(*self);
                           });
}
