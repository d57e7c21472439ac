/*
 * Lets the doctor pick a first-level department on the left and one of its second-level
 * departments on the right, then files the question under the pair. One object is data source and
 * delegate of both tables and tells them apart by tag. A first-level choice replaces the
 * right-hand list; a second-level choice just moves the mark. sub1Id_ and sub2Id_ hold the choice
 * to be sent, while subject_ keeps the question's present department to compare with. RightDown
 * sends the choice, and saved() handles the answer.
 */
#include "Questions/QuestionSelectDepartmentViewController.h"

#include <cmath>

#include "Questions/FisrtDepartmentTableViewCell.h"
#include "Questions/QuestionStack.h"
#include "Questions/QuestionsApi.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "Questions/ReusableCell.h"
#include "Questions/SecondDepartMentTableViewCell.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "Tool/ToolTexts.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace selectDepartmentTexts = QuestionsTexts::SelectDepartment;

// The first list is an array under one key; the second is a dictionary whose keys are first-level
// ids, each with its array of departments.
constexpr const char* kFirstList = "FirstDepartment.plist";
constexpr const char* kFirstKey = "firstDepartment";
constexpr const char* kSecondList = "SecondDepartmentForQuestion.plist";

// The dictionary of a department list among the resources; an empty one (logged) when the
// list is missing or unreadable, so the lists show nothing rather than fail.
base::Value resourceDictionary(const char* name) {
  auto path = base::Bundle::main().pathForResource(name);
  if (!path) {
    base::logError() << "missing department list " << name;
    return base::Value::object();
  }
  return base::readPropertyListDictionary(*path).value_or(base::Value::object());
}

ui::Color accentTeal() { return ui::Color::rgb255(8, 223, 220); }

}  // namespace

void QuestionSelectDepartmentViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // Keeps the view from reaching under the navigation bar, so the lists can start at 0.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(selectDepartmentTexts::kTitle);
  auto self = selfAs<QuestionSelectDepartmentViewController>();
  // Without a question there is nothing to file anew: the lists only browse.
  if (!questionId_.empty()) {
    auto save = ScreenButtons::barPictureButton(selectDepartmentTexts::kSaveImage);
    save->addTarget(self, &QuestionSelectDepartmentViewController::RightDown, ui::Control::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));
  }

  firstDepartment_ = base::kv::arrayOf<FirstDepartmentModel>(base::member(resourceDictionary(kFirstList), kFirstKey));
  secondDepartment_ = resourceDictionary(kSecondList);
  // Needs secondDepartment_ to be loaded. The choice then starts at the question's present
  // department, so both lists open with it marked.
  getOwnSecondDepartment(subject_pid_);
  sub1Id_ = subject_pid_;
  sub2Id_ = subject_;

  // Both tables get the same row height, which viewDidAppear relies on to work out where a row
  // lies. They hold this screen weakly, so they do not keep it alive.
  for (auto* table : {&firstTableView_, &secondTableView_}) {
    *table = ui::TableView::create();
    (*table)->setRowHeight(kRowHeight);
    (*table)->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    (*table)->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(*table);
  }
  // isFirstLevel goes by this tag, so it has to be set before the tables are reloaded; without it
  // the left table would show the second level.
  firstTableView_->setTag(QuestionsKeys::kFirstDepartmentTableTag);
  firstTableView_->setBackgroundColor(ui::Color::white(0.95));
  // Called directly to give the new tables their frames before the first reload; later layout
  // passes repeat it.
  viewDidLayoutSubviews();
  reloadTables();
}

void QuestionSelectDepartmentViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // Noted on the way in, while the screen beneath is still the one that opened this one. A later
  // appearance keeps the first opener as long as it lives.
  if (opener_.expired()) opener_ = ScreenStack::screenBeneath(*this);
}

void QuestionSelectDepartmentViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  if (!scrollToSubject_) return;
  // Only now do the lists have their height, which decides how far the row lies out of view.
  scrollToSubject_ = false;
  // Stays 0 when the question's department is not in the list, which scrolls to the top.
  std::size_t index = 0;
  for (std::size_t i = 0; i < secondDepartmentDic_.size(); ++i)
    if (secondDepartmentDic_[i].id == subject_) index = i;
  // The row's place is its index times the row height, so the sixth row starts at five row
  // heights.
  secondTableView_->scrollRectToVisible(
      {0, static_cast<double>(index) * kRowHeight, ui::Screen::main().bounds().width(), kRowHeight}, true);
}

void QuestionSelectDepartmentViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass can come before viewDidLoad has made the tables.
  if (!firstTableView_) return;
  const ui::Rect bounds = view()->bounds();
  // Rounded down to whole points, with the rest going to the second list: a width of 320 gives 106
  // and 214, leaving no gap.
  const double firstWidth = std::floor(bounds.width() / 3);
  firstTableView_->setFrame({0, 0, firstWidth, bounds.height()});
  secondTableView_->setFrame({firstWidth, 0, bounds.width() - firstWidth, bounds.height()});
}

bool QuestionSelectDepartmentViewController::isFirstLevel(const ui::TableView& tableView) const {
  return tableView.tag() == QuestionsKeys::kFirstDepartmentTableTag;
}

// Without a first-level id the list is emptied and nothing is looked up.
void QuestionSelectDepartmentViewController::getOwnSecondDepartment(const std::string& firstId) {
  secondDepartmentDic_ = firstId.empty() ? std::vector<FirstDepartmentModel>{}
                                         : base::kv::arrayOf<FirstDepartmentModel>(base::member(secondDepartment_, firstId));
}

// Both lists are reloaded since a first-level choice changes the coloured name on the left as well
// as the rows on the right.
void QuestionSelectDepartmentViewController::reloadTables() {
  firstTableView_->reloadData();
  secondTableView_->reloadData();
}

int QuestionSelectDepartmentViewController::numberOfRowsInSection(ui::TableView& tableView, int) {
  return static_cast<int>(isFirstLevel(tableView) ? firstDepartment_.size() : secondDepartmentDic_.size());
}

std::shared_ptr<ui::TableViewCell> QuestionSelectDepartmentViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (isFirstLevel(tableView)) {
    const FirstDepartmentModel& department = firstDepartment_.at(row);
    auto cell = reusableCell<FisrtDepartmentTableViewCell>(tableView);
    cell->label()->setText(department.name);
    // Follows subject_pid_, which didSelectRowAtIndexPath moves along with the choice. An entry
    // without an id is not coloured; otherwise it would match an empty subject_pid_.
    cell->label()->setTextColor(!department.id.empty() && department.id == subject_pid_ ? accentTeal()
                                                                                        : ui::Color::blackColor());
    return cell;
  }
  const FirstDepartmentModel& department = secondDepartmentDic_.at(row);
  auto cell = reusableCell<SecondDepartMentTableViewCell>(tableView);
  cell->nameLabel()->setText(department.name);
  // The mark follows the current choice sub2Id_, not subject_, and stays hidden for an entry
  // without an id, which would otherwise match a cleared choice.
  cell->selectedImageView()->setHidden(department.id.empty() || department.id != sub2Id_);
  return cell;
}

void QuestionSelectDepartmentViewController::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                     const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (isFirstLevel(tableView)) {
    // The reference stays valid through the next call, because that replaces the second-level list
    // and leaves firstDepartment_ alone.
    const FirstDepartmentModel& department = firstDepartment_.at(row);
    getOwnSecondDepartment(department.id);
    // subject_pid_ moves too, as the left list colours by it, so the question's original
    // first-level id is no longer held here. subject_ is left unchanged for the comparison in
    // RightDown.
    sub1Id_ = subject_pid_ = department.id;
    // The old second-level choice belongs to another first-level department and must not be sent
    // with the new one, so the doctor has to choose again.
    sub2Id_.clear();
  } else {
    sub2Id_ = secondDepartmentDic_.at(row).id;
  }
  reloadTables();
}

void QuestionSelectDepartmentViewController::RightDown() {
  // While a request is under way further touches are ignored, so one choice is not sent twice.
  if (saving_ || questionId_.empty()) return;
  if (sub2Id_.empty()) return ScreenMessage::showMessageIfAny(selectDepartmentTexts::kNoSecondLevel);
  // Comparing the second level is enough to catch an untouched screen, since sub2Id_ starts out
  // equal to subject_.
  if (sub2Id_ == subject_) return ScreenMessage::showMessageIfAny(selectDepartmentTexts::kSameDepartment);
  saving_ = true;
  // The callback holds the screen weakly: a pending request does not keep it alive, and an answer
  // that comes after it is gone is dropped.
  std::weak_ptr<QuestionSelectDepartmentViewController> weak = weakSelf<QuestionSelectDepartmentViewController>();
  QuestionsApi::correctDepartment(questionId_, sub1Id_, sub2Id_, [weak](const ApiAnswer<std::monostate>& answer) {
    if (auto screen = weak.lock()) screen->saved(answer);
  });
}

void QuestionSelectDepartmentViewController::saved(const ApiAnswer<std::monostate>& answer) {
  // Cleared for every outcome, before the early returns, so the doctor can try again after a
  // failure or a refusal.
  saving_ = false;
  if (answer.isFailed()) {
    // This failure says so at once, whatever alert stands.
    ScreenMessage::showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
    return;
  }
  // A refusal ends here with the screen still open and the choice kept.
  if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
  ScreenMessage::showMessageIfAny(selectDepartmentTexts::kCorrected);
  // The opener may be gone by now, in which case lock() passes a null pointer.
  QuestionStack::leaveForOpenersParent(*this, opener_.lock());
}
