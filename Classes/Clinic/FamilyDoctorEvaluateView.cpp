/*
 * Shows a score header above a paged list of evaluations. Each load goes through send, which asks
 * for one page and drops answers that are stale or come after the view is gone; received then
 * stores the rows and updates the header. The table methods read evaluateArray_ directly, so what
 * they return always follows the last rows stored. Paging state and the ending of a load belong to
 * the base class.
 */
#include "Clinic/FamilyDoctorEvaluateView.h"

#include <algorithm>

#include "Clinic/ClinicTexts.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

namespace familyOrdersTexts = ClinicTexts::FamilyOrders;

constexpr double kMargin = 15;
constexpr double kStarSide = 18;
constexpr double kStarGap = 4;

}  // namespace

std::shared_ptr<FamilyDoctorEvaluateView> FamilyDoctorEvaluateView::create(ui::Rect frame) {
  // The view is owned by a shared_ptr before setUp runs, since a constructor cannot yet hand out
  // shared or weak handles to its own object. A view made without setUp has no labels or stars,
  // and received would dereference null.
  auto page = std::make_shared<FamilyDoctorEvaluateView>(frame);
  page->setUp();
  return page;
}

FamilyDoctorEvaluateView::FamilyDoctorEvaluateView(ui::Rect frame) : FamilyDoctorPageView(frame) {}

void FamilyDoctorEvaluateView::setUp() {
  const double width = frame().width();
  auto header = ui::View::create({0, 0, width, kHeaderHeight});
  header->setBackgroundColor(ui::Color::rgb255(247, 247, 247));
  double x = kMargin;
  for (std::size_t i = 0; i < stars_.size(); ++i) {
    auto star = ui::ImageView::create({x, (kHeaderHeight - kStarSide) / 2, kStarSide, kStarSide});
    star->setTag(FamilyDoctorEvaluateTableViewCell::kFirstStarTag + static_cast<int>(i));
    // Gives the header five empty stars until the first accepted answer.
    star->setImage(ui::Image::named(familyOrdersTexts::kEmptyStar));
    header->addSubview(star);
    stars_[i] = star;
    x += kStarSide + kStarGap;
  }
  // Five steps of 22 points from 15 bring x to 125, so the score text starts at 131.
  starLabel_ = ui::Label::create({x + 6, 0, 50, kHeaderHeight});
  starLabel_->setFont(ui::Font::boldSystemFont(16));
  starLabel_->setTextColor(ui::Color::rgb255(255, 153, 0));
  header->addSubview(starLabel_);
  rankLabel_ = ui::Label::create({width / 2, 0, width / 2 - kMargin, kHeaderHeight});
  rankLabel_->setFont(ui::Font::systemFont(14));
  rankLabel_->setTextColor(ui::Color::rgb255(102, 102, 102));
  rankLabel_->setTextAlignment(ui::TextAlignment::Right);
  header->addSubview(rankLabel_);
  addSubview(header);
  // The table takes what the header leaves; a frame lower than 50 points gives it height 0 instead
  // of a negative one.
  setUpTable({0, kHeaderHeight, width, std::max(0.0, frame().height() - kHeaderHeight)});
}

void FamilyDoctorEvaluateView::getHomeColumnAllData() { send(Load::First); }

void FamilyDoctorEvaluateView::send(Load load) {
  // The request is captured with the callback, so the answer can be checked against the paging
  // state at its arrival.
  const ListPaging::Request request = start(load);
  std::weak_ptr<FamilyDoctorEvaluateView> weak = weakSelf<FamilyDoctorEvaluateView>();
  ClinicApi::doctorComment(request.page,
                           [weak, load, request](const ApiAnswer<ClinicApi::FamilyEvaluationPage>& answer) {
                             auto page = weak.lock();
                             if (!page) return;
                             // The load still has to be stopped for a stale answer, but its rows
                             // and score are not used.
                             if (page->isStale(request)) return page->stop(load);
                             page->received(load, request, answer);
                           });
}

void FamilyDoctorEvaluateView::received(Load load, const ListPaging::Request& request,
                                        const ApiAnswer<ClinicApi::FamilyEvaluationPage>& answer) {
  // When the answer is not accepted, the method returns before touching the rows, score, stars or
  // rank.
  if (endNotAccepted(load, answer)) return;
  const ClinicApi::FamilyEvaluationPage& page = answer.value();
  // The rows have to be stored before endAccepted closes the load, because the table's methods
  // count and read them from evaluateArray_.
  take(request, evaluateArray_, page);
  if (load == Load::First) {
    const auto images = FamilyDoctorEvaluateTableViewCell::starImages(page.totalscore);
    for (std::size_t i = 0; i < stars_.size(); ++i) stars_[i]->setImage(ui::Image::named(images[i]));
  }
  starLabel_->setText(page.totalscore);
  rankLabel_->setText(std::string(familyOrdersTexts::kBeat) + page.rank + familyOrdersTexts::kRankEnd);
  endAccepted(load);
}

int FamilyDoctorEvaluateView::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(evaluateArray_.size());
}

std::shared_ptr<ui::TableViewCell> FamilyDoctorEvaluateView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& path) {
  // The cast gives null both when no cell is waiting for reuse and when the cell is of another
  // type; a new one is made in either case.
  auto cell = std::dynamic_pointer_cast<FamilyDoctorEvaluateTableViewCell>(
      tableView.dequeueReusableCell(FamilyDoctorEvaluateTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<FamilyDoctorEvaluateTableViewCell>();
  cell->loadData(evaluateArray_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> FamilyDoctorEvaluateView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return FamilyDoctorEvaluateTableViewCell::kHeight;
}
