/*
 * Loads a shared article's page and keeps one flag, isCollect_, that tells the share sheet how to
 * draw its collect cell. The flag starts false, is set by the state reply and again by each
 * accepted toggle, and reaches the sheet when the sheet is presented. Replies hold the page
 * weakly, so one that comes after the page is gone changes nothing in it.
 */
#include "News/ConsultShareController.h"

#include "Account/DoctorInfo.h"
#include "News/NewsApi.h"
#include "News/NewsTexts.h"
#include "News/ShareView.h"
#include "Tool/HudHelper.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/Dispatch.h"
#include "services/Share.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"

void ConsultShareController::viewDidLoad() {
  WebPageViewController::viewDidLoad();
  setTitle(kTitle);
  // Must come before getState(), which sends it. This is the only place pid_ is set, so a later
  // change of doctor does not reach this page's requests.
  pid_ = DoctorInfo::doctorInfo().pid;
  auto share = UIBarButtonItemZV::buttonWithNorImage(kShareImage, "", selfAs<ConsultShareController>(),
                                                     &ConsultShareController::moreAction);
  share->setAccessibilityLabel(ShareView::kShareButtonLabel);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(share));
  loadPage(url_, kTimeout);
  getState();
}

void ConsultShareController::getState() {
  auto weak = weakSelf<ConsultShareController>();
  NewsApi::articleState(shareId_, pid_, [weak](const ApiAnswer<StateModel>& answer) {
    auto self = weak.lock();
    // A refused or failed reply is dropped silently and isCollect_ keeps its value.
    if (!self || !answer.isAccepted()) return;
    self->stateModel_ = answer.value();
    self->isCollect_ = answer.value().colle;
  });
}

void ConsultShareController::moreAction(ui::Button& sender) {
  // Disabled until the picture load calls back, so a second tap cannot start another load and
  // present the sheet twice.
  sender.setEnabled(false);
  std::weak_ptr<ui::Button> button = sender.weakSelf<ui::Button>();
  auto weak = weakSelf<ConsultShareController>();
  ui::RemoteImage::load(imageUrl_, [weak, button](std::shared_ptr<const ui::Image>) {
    if (auto share = button.lock()) share->setEnabled(true);
    if (auto self = weak.lock()) self->presentShareView();
  });
}

void ConsultShareController::presentShareView() {
  auto weak = weakSelf<ConsultShareController>();
  if (!shareView_) {
    const ui::Rect screen = ui::Screen::main().bounds();
    shareView_ = ShareView::create({0, screen.height(), screen.width(), ShareView::kHeight});
    // No log-in is set: a visitor who picks the circle or a colleague only closes the sheet.
    shareView_->setFlag(ShareView::kNeedCollection);
  }
  shareView_->setIsCollected(isCollect_);
  // The page owns the sheet and the sheet keeps this block, so a strong capture here would be a
  // cycle that keeps both alive.
  shareView_->setCollectResume([weak](ui::Button& collect) {
    if (auto self = weak.lock()) self->collectionAction(collect);
  });
  // The sheet shares the picture at the article's address itself.
  shareView_->presentSnsIconSheetView(selfAs<ConsultShareController>(), services::Share::shared()->appKey(),
                                      shareTitle_, nullptr, shareTitle_, imageUrl_, url_, shareId_,
                                      std::weak_ptr<services::ShareDelegate>());
}

void ConsultShareController::collectionAction(ui::Button& sender) {
  sender.setEnabled(false);
  auto button = sender.selfAs<ui::Button>();
  auto weak = weakSelf<ConsultShareController>();
  NewsApi::collectionAdd(shareId_, pid_, [weak, button](const ApiAnswer<NewsApi::CollectToggle>& answer) {
    button->setEnabled(true);
    // Scheduled before either message is shown, so one timer hides both the error and the success.
    base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
    if (!answer.isAccepted()) {
      HudHelper::showError(NewsTexts::Detail::kRequestFailed);
      return;
    }
    const bool collected = answer.value().collected;
    button->setImage(ui::Image::named(collected ? "coloected_normal" : "collect_normal"));
    button->setImage(ui::Image::named(collected ? "collected_highlight" : "collect_highlight"), ui::Control::Selected);
    // The cell is redrawn above even without the page; the flag needs the page and serves the next
    // presentation.
    if (auto self = weak.lock()) self->isCollect_ = collected;
    HudHelper::showSuccess(answer.value().msg);
  });
}
