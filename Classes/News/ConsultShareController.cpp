#include "News/ConsultShareController.h"

#include "News/ShareView.h"
#include "Tool/UIBarButtonItemZV.h"
#include "ui/NavigationItem.h"

void ConsultShareController::viewDidLoad() {
  WebPageViewController::viewDidLoad();
  setTitle(kTitle);
  loadPage(url_);
  auto share = UIBarButtonItemZV::buttonWithNorImage(kShareImage, "", selfAs<ConsultShareController>(),
                                                    &ConsultShareController::moreAction);
  share->setAccessibilityLabel(ShareView::kShareButtonLabel);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(share));
}

void ConsultShareController::moreAction() {
  ShareView::showForPage(selfAs<ConsultShareController>(), shareTitle_, shareTitle_, imageUrl_, url_, shareId_);
}
