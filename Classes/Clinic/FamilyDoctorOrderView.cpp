/*
 * Runs a two-tab order list. A tab tap, a pull-down and a pull-up all end in sendType, which gets
 * a page request from the paging and asks the server; a reply that is still wanted is stored by
 * received and shown by reloading the table. The member index_ holds the chosen type: refreshes
 * load it, and replies are compared with it. Building the page sends nothing, so the first rows
 * come only after a load is asked for.
 */
#include "Clinic/FamilyDoctorOrderView.h"

#include <algorithm>

#include "Clinic/ClinicTexts.h"
#include "Clinic/FamilyDoctorOrderTableViewCell.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

namespace familyOrdersTexts = ClinicTexts::FamilyOrders;

ui::Color chosenColor() { return ui::Color::rgb255(232, 232, 232); }

}  // namespace

// Construction takes two steps because setUp calls selfAs, which needs the page to be owned by a
// shared pointer already; that is not yet so inside the constructor.
std::shared_ptr<FamilyDoctorOrderView> FamilyDoctorOrderView::create(ui::Rect frame) {
  auto page = std::make_shared<FamilyDoctorOrderView>(frame);
  page->setUp();
  return page;
}

FamilyDoctorOrderView::FamilyDoctorOrderView(ui::Rect frame) : FamilyDoctorPageView(frame) {}

void FamilyDoctorOrderView::setUp() {
  const double width = frame().width();
  auto self = selfAs<FamilyDoctorOrderView>();
  const auto subTab = [&](const char* title, int tag, double x) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {x, 0, width / 2, kBarHeight});
    button->setTag(tag);
    button->setTitle(std::string(title));
    button->setTitleColor(ui::Color::rgb255(51, 51, 51));
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->addTarget(self, &FamilyDoctorOrderView::onclickBottomViewBtn, ui::Control::TouchUpInside);
    addSubview(button);
    return button;
  };
  serviceIngButton_ = subTab(familyOrdersTexts::kInService, kInServiceTag, 0);
  servicedButton_ = subTab(familyOrdersTexts::kServed, kServedTag, width / 2);
  // Both buttons must exist by now, since markSubTab colours the two of them.
  markSubTab(*serviceIngButton_);
  // A frame lower than the bar gives the table height 0 instead of a negative one: height 30 would
  // otherwise give -10.
  setUpTable({0, kBarHeight, width, std::max(0.0, frame().height() - kBarHeight)});
}

void FamilyDoctorOrderView::markSubTab(const ui::Button& chosen) {
  serviceIngButton_->setBackgroundColor(&chosen == serviceIngButton_.get() ? chosenColor() : ui::Color::whiteColor());
  servicedButton_->setBackgroundColor(&chosen == servicedButton_.get() ? chosenColor() : ui::Color::whiteColor());
}

void FamilyDoctorOrderView::onclickBottomViewBtn(ui::Button& button) {
  // Set before the request goes out, because the reply is dropped unless its type equals index_.
  index_ = &button == serviceIngButton_.get() ? ClinicApi::kFamilyInService : ClinicApi::kFamilyServed;
  markSubTab(button);
  getHomeColumnAllData(index_);
}

// Leaves index_ as it is, so the reply is taken in only if `type` is the chosen one when it
// arrives.
void FamilyDoctorOrderView::getHomeColumnAllData(const std::string& type) { sendType(Load::First, type); }

void FamilyDoctorOrderView::send(Load load) { sendType(load, index_); }

void FamilyDoctorOrderView::sendType(Load load, const std::string& type) {
  const ListPaging::Request request = start(load);
  // Held weakly so that a waiting request does not keep a closed page alive; its reply then does
  // nothing.
  std::weak_ptr<FamilyDoctorOrderView> weak = weakSelf<FamilyDoctorOrderView>();
  ClinicApi::serviceList(type, request.page,
                         [weak, load, request, type](const ApiAnswer<ClinicApi::FamilyOrderPage>& answer) {
                           auto page = weak.lock();
                           if (!page) return;
                           // The paging is asked first, so it learns of a reply even when the type
                           // has changed. If the served tab is tapped while an in-service page is
                           // under way, that page ends here and its rows are never stored.
                           if (page->isStale(request) || type != page->index_) return page->stop(load);
                           page->received(load, request, answer);
                         });
}

void FamilyDoctorOrderView::received(Load load, const ListPaging::Request& request,
                                     const ApiAnswer<ClinicApi::FamilyOrderPage>& answer) {
  if (endNotAccepted(load, answer)) return;
  // Must come before endAccepted, which reads the paging for the footer and reloads the table from
  // orderArray_.
  take(request, orderArray_, answer.value());
  endAccepted(load);
}

int FamilyDoctorOrderView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(orderArray_.size()); }

std::shared_ptr<ui::TableViewCell> FamilyDoctorOrderView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<FamilyDoctorOrderTableViewCell>(
      tableView.dequeueReusableCell(FamilyDoctorOrderTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<FamilyDoctorOrderTableViewCell>();
  cell->loadData(orderArray_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> FamilyDoctorOrderView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return FamilyDoctorOrderTableViewCell::kHeight;
}
