/*
 * Drives one guide's page from a shared ClinicGuideModel record. The page becomes the record's
 * delegate on creation and builds its views in viewDidLoad; from then on the download button's
 * title follows the record's reports, and downloadAction reads that same title to choose between
 * starting and opening. Praise and collect change their labels from the server's answer. The
 * request callbacks hold the page weakly, so an answer arriving after it has gone does nothing.
 * Frames are computed by hand from the drawer's constraint constants.
 */
#include "References/ClinicGuideInfoViewController.h"

#include "Account/AccountScreens.h"
#include "Account/DoctorInfo.h"
#include "Literature/LiteratureScreens.h"
#include "References/ReferencesApi.h"
#include "References/ReferencesKeys.h"
#include "References/ReferencesTexts.h"
#include "References/ReplyClinicGuideViewController.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/WebView.h"

namespace {

namespace guidePageTexts = ReferencesTexts::GuidePage;
namespace referencesKeys = ReferencesKeys;

constexpr double kMenuItemHeight = 50;
constexpr double kMargin = 10;
constexpr double kButtonWidth = 70;

// Must join the path as ClinicGuideModel::record() does, so that the page and the record name the
// same file.
std::string filePathOf(const ClinicGuideModel& model) { return model.pathToFile + "/" + model.taskName; }

}  // namespace

// The nib name is ignored. Registering as delegate needs a weak pointer to the finished page, so
// it happens here, after create, and not in a constructor.
std::shared_ptr<ClinicGuideInfoViewController> ClinicGuideInfoViewController::initWithNibName(
    const std::string&, std::shared_ptr<ClinicGuideModel> data) {
  auto page = AllocDeallocViewController::create<ClinicGuideInfoViewController>();
  page->modelData_ = std::move(data);
  if (page->modelData_) {
    page->modelData_->setMultiTaskDelegate(std::weak_ptr<MultiTaskModelDelegate>(page));
    page->ispraise_ = page->modelData_->ispraise;
    page->iscollection_ = page->modelData_->iscollection;
  }
  return page;
}

// The page's own weak pointer has expired by the time this runs. A delegate that is still alive is
// therefore another page that took the record over, and the download must go on for it.
ClinicGuideInfoViewController::~ClinicGuideInfoViewController() {
  // Only this guide's download stops; its partial file and state stay for the next opening.
  if (modelData_ && modelData_->multiTaskDelegate().expired()) modelData_->stopDownload();
}

void ClinicGuideInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(guidePageTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ClinicGuideInfoViewController>();
  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(referencesKeys::kMenuPicture, self, &ClinicGuideInfoViewController::menuAction));
  // The menu button is made from a picture, so it gets a spoken name here.
  if (auto item = navigationItem()->rightBarButtonItem())
    if (auto button = item->customView()) button->setAccessibilityLabel(guidePageTexts::kMenu);

  auto root = view();
  // The content constraints must exist before the first layout pass that finds a web view, because
  // viewDidLayoutSubviews reads their constants.
  drawer_.width = kMenuWidth;
  drawer_.contentLeading = ui::LayoutConstraint::create(root);
  drawer_.contentTrailing = ui::LayoutConstraint::create(root);
  infoWebView_ = ui::WebView::create(root->bounds());
  infoWebView_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self));
  root->addSubview(infoWebView_);
  buildBottomBar();
  buildMenu();

  if (modelData_) {
    nameLabel_->setText(modelData_->title);
    filesizeLabel_->setText(modelData_->filesize);
    // A record can be marked as downloading with no downloader at work. start() then begins again,
    // and returns at once if this record's download is still running.
    if (modelData_->state() == ClinicGuideModel::Downloading) modelData_->start(*LiteratureScreens::downloadManager());
  }
  showTaskState();
  // The setters write to the labels and buttons made by buildMenu, so they have to come after it.
  setPraised(ispraise_);
  setCollected(iscollection_);
  // Gives the views their frames now, without waiting for the next layout pass.
  viewDidLayoutSubviews();
  infoWebView_->loadRequest({modelData_ ? modelData_->url : std::string()});
}

void ClinicGuideInfoViewController::buildBottomBar() {
  auto self = selfAs<ClinicGuideInfoViewController>();
  bottomView_ = ui::View::create();
  bottomView_->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(bottomView_);
  nameLabel_ = ui::Label::create();
  nameLabel_->setFont(ui::Font::systemFont(15));
  bottomView_->addSubview(nameLabel_);
  filesizeLabel_ = ui::Label::create();
  filesizeLabel_->setFont(ui::Font::systemFont(12));
  filesizeLabel_->setTextColor(ui::Color::grayColor());
  bottomView_->addSubview(filesizeLabel_);
  downloadButton_ = ui::Button::create(ui::Button::Type::Custom);
  downloadButton_->setTitleColor(ui::Color::rgb255(0, 122, 255));
  downloadButton_->addTarget(self, &ClinicGuideInfoViewController::downloadAction, ui::Control::TouchUpInside);
  bottomView_->addSubview(downloadButton_);
}

void ClinicGuideInfoViewController::buildMenu() {
  auto self = selfAs<ClinicGuideInfoViewController>();
  auto root = view();
  // A trailing constant of minus the menu's width places the drawer just past the right edge, its
  // closed position.
  drawer_.drawerTrailing = ui::LayoutConstraint::create(root, -kMenuWidth);
  drawer_.drawer = ui::View::create();
  drawer_.drawer->setBackgroundColor(ui::Color::rgb255(51, 51, 51));
  drawer_.drawer->setHidden(true);
  root->addSubview(drawer_.drawer);
  // Holds pointers to the page's own members, so that one loop can build both labelled buttons and
  // store each in its place.
  struct Item {
    int tag;
    std::shared_ptr<ui::Button>* button;
    std::shared_ptr<ui::Label>* label;
  };
  const Item items[] = {{kPraiseTag, &praiseButton_, &praiseLabel_}, {kCollectTag, &collectButton_, &collectLabel_}};
  // Each button moves this down by 50: comments at 0, praise at 50, collect at 100, share at 150.
  // The order of the calls below is the order on screen.
  double top = 0;
  // "评论" and "分享" are titled buttons; praise and collect show their labels.
  auto titled = [&](int tag, const char* title) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {0, top, kMenuWidth, kMenuItemHeight});
    button->setTag(tag);
    button->setTitle(std::string(title));
    button->setTitleColor(ui::Color::whiteColor());
    button->addTarget(self, &ClinicGuideInfoViewController::menuItemAction, ui::Control::TouchUpInside);
    drawer_.drawer->addSubview(button);
    top += kMenuItemHeight;
  };
  titled(kCommentTag, ReferencesTexts::GuideComments::kTitle);
  for (const auto& item : items) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {0, top, kMenuWidth, kMenuItemHeight});
    button->setTag(item.tag);
    button->addTarget(self, &ClinicGuideInfoViewController::menuItemAction, ui::Control::TouchUpInside);
    auto label = ui::Label::create({0, 0, kMenuWidth, kMenuItemHeight});
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFont(15));
    // The text sits in a child label and not in the button's title, so that setPraised and
    // setCollected can change it there.
    button->addSubview(label);
    drawer_.drawer->addSubview(button);
    *item.button = button;
    *item.label = label;
    top += kMenuItemHeight;
  }
  titled(kShareTag, guidePageTexts::kShare);
}

void ClinicGuideInfoViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout can be asked for before viewDidLoad has built the views.
  if (!infoWebView_) return;
  const ui::Rect bounds = view()->bounds();
  const double leading = drawer_.contentLeading->constant();
  // Equal shifts cancel out: on a 320-point page, a leading of -130 with a trailing of 130 still
  // gives 320 - (-130) - 130 = 320, so the content slides left without being squeezed.
  const double width = bounds.width() - leading - drawer_.contentTrailing->constant();
  const double pageHeight = std::max(0.0, bounds.height() - kBottomHeight);
  infoWebView_->setFrame({leading, 0, width, pageHeight});
  bottomView_->setFrame({leading, pageHeight, width, kBottomHeight});
  // The three margins are left of the text, between text and button, and right of the button. A
  // width of 320 leaves 320 - 70 - 30 = 220 for the text, which ends at 230, ten points before the
  // button at 240. A narrower page stops at zero.
  const double textWidth = std::max(0.0, width - kButtonWidth - 3 * kMargin);
  nameLabel_->setFrame({kMargin, 4, textWidth, 22});
  filesizeLabel_->setFrame({kMargin, 26, textWidth, 18});
  downloadButton_->setFrame({width - kButtonWidth - kMargin, 7, kButtonWidth, 35});
  // Closed, on a 320-point page, x is 320 - 130 + 130 = 320, wholly outside; with a constant of 0
  // it is 190 and the menu is in full view.
  drawer_.drawer->setFrame({bounds.width() - kMenuWidth - drawer_.drawerTrailing->constant(), 0, kMenuWidth,
                            bounds.height()});
}

// Also runs when a pushed page covers this one, so a download may be recorded midway, with the
// progress and state it has at that moment. The entry goes under the account logged in now.
void ClinicGuideInfoViewController::viewDidDisappear(bool animated) {
  BasicViewController::viewDidDisappear(animated);
  if (!modelData_) return;
  LiteratureScreens::recordDownload(modelData_->downloadurl, filePathOf(*modelData_), modelData_->progress(),
                                    modelData_->state(), modelData_->title, DoctorInfo::doctorInfo().pid);
}

// ---- The download ----

void ClinicGuideInfoViewController::showTaskState() {
  if (!modelData_) return downloadButton_->setTitle(std::string(guidePageTexts::kDownload));
  switch (modelData_->state()) {
    case ClinicGuideModel::Downloading:
      downloadButton_->setTitle(base::text::format(guidePageTexts::kProgressFormat, modelData_->progress()));
      break;
    case ClinicGuideModel::Done:
      downloadButton_->setTitle(std::string(guidePageTexts::kOpen));
      break;
    default:
      downloadButton_->setTitle(std::string(guidePageTexts::kDownload));
  }
}

void ClinicGuideInfoViewController::upDownTaskModel(ClinicGuideModel& model) {
  // The page is the delegate from its creation, so a report can arrive before viewDidLoad has made
  // the button.
  if (!downloadButton_) return;
  if (model.state() == ClinicGuideModel::Failed) {
    // A failed download is a failed request, the page's network alert, unless the phone's
    // storage failed it; "下载" to try again.
    if (const auto storage = model.failedInStorage())
      ScreenMessage::showFailure(ReferencesTexts::storageText(*storage));
    else
      ScreenMessage::showNetworkFailure();
    return downloadButton_->setTitle(std::string(guidePageTexts::kDownload));
  }
  // The title to open the file needs a progress of exactly 1; at 0.99 the button still shows
  // progress.
  downloadButton_->setTitle(model.progress() == 1.0
                                ? std::string(guidePageTexts::kOpen)
                                : base::text::format(guidePageTexts::kProgressFormat, model.progress()));
}

// The button's title serves as its state. A progress title matches neither branch, so a tap during
// the download does nothing. The titles compared here must stay the same texts that showTaskState
// and upDownTaskModel set.
void ClinicGuideInfoViewController::downloadAction(ui::Button& sender) {
  if (!modelData_) return;
  // A visitor is sent to the log-in even when the file could be opened, and the tap is still
  // counted as a download event.
  if (isVisitor()) {
    services::Analytics::shared()->event(referencesKeys::kDownloadEvent);
    return presentLogin();
  }
  const std::string title = sender.currentTitle();
  if (title == guidePageTexts::kOpen) {
    if (auto navigation = navigationController())
      navigation->pushViewController(LiteratureScreens::pdfViewer(filePathOf(*modelData_)), true);
  } else if (title == guidePageTexts::kDownload) {
    services::Analytics::shared()->event(referencesKeys::kDownloadEvent);
    // The title is left for the next report to change. A second tap before that comes here again,
    // and start() ignores it while the download is running.
    modelData_->start(*LiteratureScreens::downloadManager());
  }
}

// ---- The web page ----

void ClinicGuideInfoViewController::webViewDidStartLoad(ui::WebView&) {
  // The flag pairs addLoading with removeLoading: a repeated start adds no second overlay, and a
  // finish without a start removes nothing.
  if (loading_) return;
  loading_ = true;
  addLoading();
}

void ClinicGuideInfoViewController::webViewDidFinishLoad(ui::WebView&) {
  if (!loading_) return;
  loading_ = false;
  removeLoading();
}

void ClinicGuideInfoViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  // A failure ends the load too, so the loading overlay goes before the error view is put up.
  webViewDidFinishLoad(*infoWebView_);
  addSubviewWithNoData(view(), kNetworkErrorTag);
  bottomView_->setHidden(true);
}

// ---- The menu ----

void ClinicGuideInfoViewController::menuAction() {
  if (drawer_.isOpen()) return drawer_.close(view(), true);
  auto weak = weakSelf<ClinicGuideInfoViewController>();
  // The page owns the drawer, so a strong reference in this callback would keep the page alive for
  // as long as the drawer kept the callback.
  drawer_.open(view(), true, [weak] {
    if (auto self = weak.lock()) self->drawer_.close(self->view(), true);
  });
}

void ClinicGuideInfoViewController::menuItemAction(ui::Button& sender) {
  if (sender.tag() == kCommentTag) return commentsAction();
  if (sender.tag() == kPraiseTag) return praiseAction();
  if (sender.tag() == kCollectTag) return collectAction();
  // Share is the fallthrough: a new menu item needs its own test above, or its tap would share the
  // guide.
  shareAction();
}

void ClinicGuideInfoViewController::shareAction() {
  if (!modelData_) return;
  using services::Share;
  // The shared address marks itself; the guide keeps its own.
  std::string address = modelData_->url;
  address += referencesKeys::kShareSuffix;
  std::string text = modelData_->title;
  text += " ";
  text += address;
  auto share = Share::shared();
  share->presentShareSheet(selfAs<ClinicGuideInfoViewController>(), share->appKey(),
                           {text, ui::Image::named(referencesKeys::kShareIcon), address, modelData_->title},
                           {Share::kSina, Share::kQzone, Share::kQQ, Share::kWechatSession, Share::kWechatTimeline},
                           std::weak_ptr<services::ShareDelegate>(selfAs<ClinicGuideInfoViewController>()));
  // Sina is left out of this list and gets no title and address of its own.
  for (const char* target : {Share::kQQ, Share::kQzone, Share::kWechatSession, Share::kWechatTimeline})
    share->setTargetData(target, modelData_->title, address);
}

void ClinicGuideInfoViewController::didFinishShare(const services::ShareResponse& response) {
  using services::Share;
  static const std::pair<const char*, const char*> kEvents[] = {{Share::kSina, "lcmicroblog"},
                                                                 {Share::kQzone, "lcqzone"},
                                                                 {Share::kQQ, "lcqq"},
                                                                 {Share::kWechatSession, "lcweichat"},
                                                                 {Share::kWechatTimeline, "lcfriends"}};
  // The target's event is sent whatever the result, the share event on success alone: a QQ share
  // that does not go through sends "lcqq" and nothing more.
  for (const auto& [target, event] : kEvents)
    if (response.target == target) services::Analytics::shared()->event(event);
  if (response.code == Share::kSuccess) services::Analytics::shared()->event(referencesKeys::kShareEvent);
}

void ClinicGuideInfoViewController::praiseAction() {
  if (isVisitor()) return presentLogin();
  // Praise goes one way: once given, a further tap shows a message and sends no request.
  if (ispraise_) {
    ScreenMessage::showMessage(guidePageTexts::kAlreadyPraised);
    return;
  }
  if (praising_) return;
  praising_ = true;
  auto weak = weakSelf<ClinicGuideInfoViewController>();
  ReferencesApi::praiseGuide(modelData_->id, DoctorInfo::doctorInfo().pid,
                             [weak](const ApiAnswer<ReferencesApi::Outcome>& answer) {
                               auto self = weak.lock();
                               if (!self) return;
                               // Cleared before the answer is examined, so that a failed or
                               // refused request can be tried again.
                               self->praising_ = false;
                               // This check must come first, since value() is read only from an
                               // answer that passed it.
                               if (ScreenMessage::showNotAccepted(answer)) return;
                               // Praise succeeds with code 1, whereas collect answers 0 or 2; the
                               // two checks cannot be shared.
                               if (answer.value().code != 1) {
                                 ScreenMessage::showMessage(answer.value().msg);
                                 return;
                               }
                               self->setPraised(true);
                               ScreenMessage::showMessage(guidePageTexts::kPraiseTaken);
                             });
}

void ClinicGuideInfoViewController::collectAction() {
  // Counted before the log-in check, so visitors' taps are included.
  services::Analytics::shared()->event(referencesKeys::kCollectEvent);
  if (isVisitor()) return presentLogin();
  if (collecting_) return;
  collecting_ = true;
  auto weak = weakSelf<ClinicGuideInfoViewController>();
  // The request does not say whether to add or remove. The answer tells which happened: 0 for
  // added, 2 for removed.
  ReferencesApi::collectionToggle(
      modelData_->id, ReferencesApi::kGuideChannel, DoctorInfo::doctorInfo().pid,
      [weak](const ApiAnswer<ReferencesApi::Outcome>& answer) {
        auto self = weak.lock();
        if (!self) return;
        self->collecting_ = false;
        if (ScreenMessage::showNotAccepted(answer)) return;
        const auto& outcome = answer.value();
        if (outcome.code == 0) {
          self->setCollected(true);
          ScreenMessage::showMessage(guidePageTexts::kCollectTaken);
          return;
        }
        if (outcome.code != 2) {
          // A refusal: the collection stands as it was.
          ScreenMessage::showMessage(outcome.msg);
          return;
        }
        self->setCollected(false);
        // Opened from the collections list, the page hands the guide back and closes without a
        // message. Both the flag and the block are needed; otherwise the page stays and shows the
        // server's text.
        if (self->flag_ == referencesKeys::kCollectedListFlag && self->resumeBlock_) {
          self->resumeBlock_(*self->modelData_);
          if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
          return;
        }
        ScreenMessage::showMessage(outcome.msg);
      });
}

void ClinicGuideInfoViewController::setPraised(bool praised) {
  // praiseAction reads this flag to turn away a second praise.
  ispraise_ = praised;
  const char* text = praised ? guidePageTexts::kPraised : guidePageTexts::kPraise;
  praiseLabel_->setText(text);
  praiseButton_->setAccessibilityLabel(text);
}

void ClinicGuideInfoViewController::setCollected(bool collected) {
  const char* text = collected ? guidePageTexts::kCollected : guidePageTexts::kCollect;
  collectLabel_->setText(text);
  // The button has no title of its own, so its spoken name has to change along with the label.
  collectButton_->setAccessibilityLabel(text);
}

void ClinicGuideInfoViewController::commentsAction() {
  if (isVisitor()) return presentLogin();
  if (!modelData_) return;
  auto comments = AllocDeallocViewController::create<ReplyClinicGuideViewController>();
  comments->setThemeid(modelData_->id);
  comments->setTitle(ReferencesTexts::GuideComments::kTitle);
  if (auto navigation = navigationController()) navigation->pushViewController(comments, true);
}

// ---- Log-in ----

bool ClinicGuideInfoViewController::isVisitor() const {
  // Both an empty pid and "0" mean that nobody is logged in.
  const std::string& pid = DoctorInfo::doctorInfo().pid;
  return pid.empty() || pid == "0";
}

void ClinicGuideInfoViewController::presentLogin() {
  // The log-in gets a navigation controller of its own. The action that led here is not resumed
  // afterwards; the user has to tap again.
  presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
}
