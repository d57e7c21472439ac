#include "Circle/FalseReDetailViewController.h"

#include "Account/DoctorInfo.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "Circle/FalseDetailCell.h"
#include "Circle/FeedActionBar.h"
#include "Circle/PhotoContainer.h"
#include "Circle/RelaNameTableCell.h"
#include "Tool/HudHelper.h"
#include "base/Text.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextMeasure.h"

namespace keys = CircleKeys;
namespace texts = CircleTexts;

namespace {
constexpr double kBottomRoom = 107;
constexpr double kEdge = 16;
constexpr double kNameHeight = 30;
constexpr double kNameWidth = 200;
constexpr double kFoldAnchor = 10;
constexpr double kFontSize = 14;
constexpr double kNameFontSize = 16;
constexpr double kTallestText = 999;
constexpr double kDeleteRight = 71;
constexpr double kDeleteTop = 8;
constexpr double kDeleteWidth = 60;
constexpr double kDeleteHeight = 28;
constexpr double kNoFooter = 0.0000001;
constexpr const char* kDeleteTitle = "     删除";
constexpr const char* kNameGap = "    ";

double textHeight(const std::string& content) {
  if (content.empty()) return 0;
  return ui::TextMeasure::boundingRect(content, {CircleMeasure::screenWidth() - 2 * kEdge, kTallestText},
                                       ui::UsesLineFragmentOrigin | ui::UsesFontLeading, ui::Font::systemFont(kFontSize))
      .height();
}

double pictureHeight(const RelaNameDetailMode& post) {
  RelaNameMode pictures;
  pictures.minimgs = post.minimgs;
  return RelaNameTableCell::pictureRoom(RelaNameTableCell::pictureCount(pictures));
}
}  // namespace

double FalseReDetailViewController::headerHeight(const RelaNameDetailMode& post) {
  return textHeight(post.content) + pictureHeight(post) + kHeaderRoom;
}

void FalseReDetailViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(texts::kDetailTitle);
  requestConnection();
  pageOne_ = kFirstCommentPage;
  const ui::Rect screen = ui::Screen::main().bounds();
  TBTableView_ = ui::TableView::create({0, 0, screen.width(), screen.height() - kBottomRoom},
                                       ui::TableView::Style::Grouped);
  auto self = selfAs<FalseReDetailViewController>();
  TBTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  TBTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  TBTableView_->setScrollsToTop(true);
  view()->addSubview(TBTableView_);
  refresh();
}

void FalseReDetailViewController::refresh() {
  auto weak = weakSelf<FalseReDetailViewController>();
  const auto pull = [weak](bool down) {
    auto screen = weak.lock();
    if (!screen) return;
    CircleFeed::pullComments(*screen->TBTableView_, down, [screen, down] {
      if (down) screen->pageOne_ = 1;
      screen->requestcommitList();
    });
  };
  TBTableView_->setRefreshHeader(ui::RefreshHeader::create([pull] { pull(true); }));
  TBTableView_->setRefreshFooter(ui::RefreshFooter::create([pull] { pull(false); }));
}

void FalseReDetailViewController::requestConnection() {
  HudHelper::showMessageWaitetoView(view());
  auto weak = weakSelf<FalseReDetailViewController>();
  CircleApi::dynamicRow(mode_.id, [weak](const ApiAnswer<CircleApi::Detail>& answer) {
    if (auto screen = weak.lock()) screen->postAnswered(answer);
  });
}

void FalseReDetailViewController::postAnswered(const ApiAnswer<CircleApi::Detail>& answer) {
  HudHelper::hideHUDForView(view());
  if (answer.isAccepted()) {
    model_ = answer.value().post;
    niMode_ = answer.value().niMode;
    removeErrorView(view(), kNetworkErrorTag);
    TBTableView_->setHidden(false);
    TBTableView_->reloadData();
    return;
  }
  if (isShown()) return;
  addSubviewWithNoData(view(), kNetworkErrorTag);
  TBTableView_->setHidden(true);
}

void FalseReDetailViewController::requestcommitList() {
  const auto ticket = pageRequests_.start();
  const int page = pageOne_;
  auto weak = weakSelf<FalseReDetailViewController>();
  // Before the post has arrived the opening record names the same post.
  const std::string bindId = model_.id.empty() ? mode_.id : model_.id;
  CircleApi::commentPage(mode_.id, bindId, page,
                         [weak, ticket, page](const ApiAnswer<std::vector<CommentSecondModel>>& answer) {
                           auto screen = weak.lock();
                           if (!screen || !screen->pageRequests_.isLatest(ticket)) return;
                           if (!answer.isAccepted()) return CircleFeed::endRefreshing(*screen->TBTableView_);
                           CircleFeed::takeCommentPage(screen->model_, page, answer.value(), screen->pageOne_,
                                                       *screen->TBTableView_, true);
                         });
}

int FalseReDetailViewController::numberOfRowsInSection(ui::TableView&, int) {
  return isShown() ? static_cast<int>(model_.commlist.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> FalseReDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
  const CommentSecondModel& comment = model_.commlist.at(static_cast<std::size_t>(path.row));
  auto row = FalseDetailCell::cellWithTableView(table);
  auto weak = weakSelf<FalseReDetailViewController>();
  row->setResumeBlock([weak](const std::string& commentId, const std::string& isPraise) {
    auto screen = weak.lock();
    if (!screen) return;
    for (CommentSecondModel& shown : screen->model_.commlist) {
      if (shown.id != commentId) continue;
      const bool praised = base::intValue(isPraise) == 1;
      const long long count = base::integerValue(shown.praisecount);
      shown.is_praise = praised ? "0" : "1";
      shown.praisecount = std::to_string(praised ? count - 1 : count + 1);
    }
    screen->TBTableView_->reloadData();
  });
  row->setCommitModel(comment);
  row->setMode(model_);
  row->setIs_praise(comment.is_praise);
  row->showComment();
  return row;
}

std::optional<double> FalseReDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return FalseDetailCell::getCellFalseHeight(model_.commlist.at(static_cast<std::size_t>(path.row))) + kRowRoom;
}

std::optional<double> FalseReDetailViewController::heightForHeaderInSection(ui::TableView&, int) {
  return isShown() ? headerHeight(model_) : kNoFooter;
}

std::shared_ptr<ui::View> FalseReDetailViewController::viewForHeaderInSection(ui::TableView&, int) {
  if (!isShown() || model_.nickname.empty()) return nullptr;
  const double width = CircleMeasure::screenWidth();
  auto header = ui::View::create({0, 0, width, headerHeight(model_)});
  header->setBackgroundColor(ui::Color::whiteColor());

  auto name = ui::Label::create({kEdge, 0, kNameWidth, kNameHeight});
  name->setFont(ui::Font::systemFont(kNameFontSize));
  name->setTextColor(CircleMeasure::colour("#666666"));
  std::string nameLine = model_.nickname;
  nameLine += kNameGap;
  nameLine += model_.createtime;
  name->setText(nameLine);
  header->addSubview(name);

  if (deleteSecond_ && !mode_.userid.empty() && DoctorInfo::doctorInfo().pid == mode_.userid) {
    auto remove = ui::Button::create(ui::Button::Type::System);
    remove->setFrame({width - kDeleteRight, kDeleteTop, kDeleteWidth, kDeleteHeight});
    remove->setTitle(kDeleteTitle, ui::Control::Normal);
    remove->setTitleColor(CircleMeasure::colour("#999999"), ui::Control::Normal);
    remove->setBackgroundImage(ui::Image::named(keys::kDeleteMarkerImage), ui::Control::Normal);
    remove->setTag(keys::kOwnPostMarkerTag);
    remove->addTarget(selfAs<FalseReDetailViewController>(), &FalseReDetailViewController::deleteButtonAction,
                      ui::Control::TouchUpInside);
    header->addSubview(remove);
  }

  const double text = textHeight(model_.content);
  auto content = ui::Label::create({kEdge, kNameHeight, width - 2 * kEdge, text});
  content->setNumberOfLines(0);
  content->setLineBreakMode(ui::LineBreakMode::CharWrap);
  content->setFont(ui::Font::systemFont(kFontSize));
  content->setTextColor(CircleMeasure::colour("#333333"));
  content->setText(model_.content);
  header->addSubview(content);

  double anchor = kNameHeight + text + kFoldAnchor;
  RelaNameMode pictures;
  pictures.minimgs = model_.minimgs;
  if (const int count = RelaNameTableCell::pictureCount(pictures); count > 0) {
    auto grid = PhotoContainer::create();
    grid->setPicUrls(model_.minimgs);
    const ui::Size room = PhotoContainer::sizeWithPhotosCount(count);
    grid->setFrame({kEdge, anchor, room.width, room.height});
    header->addSubview(grid);
    anchor += pictureHeight(model_);
  }
  FeedActionBar::Bar bar = FeedActionBar::make({0, anchor}, base::intValue(model_.is_praise) == 1);
  bar.praLabel->setText(base::text::format(texts::kCountFormat, model_.praiseNum.c_str()));
  bar.commmitLabel->setText(base::text::format(texts::kCountFormat, model_.commentNum.c_str()));
  bar.praButton->addAction(
      [weak = weakSelf<FalseReDetailViewController>()](ui::Control&) {
        if (auto screen = weak.lock()) screen->praisePost();
      },
      ui::Control::TouchUpInside);
  header->addSubview(bar.view);
  return header;
}

void FalseReDetailViewController::praisePost() {
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  const auto toggle = [](RelaNameDetailMode& post) {
    const bool praised = base::intValue(post.is_praise) == 1;
    const long long count = base::integerValue(post.praiseNum);
    post.is_praise = praised ? "0" : "1";
    post.praiseNum = std::to_string(praised ? count - 1 : count + 1);
  };
  toggle(model_);
  TBTableView_->reloadData();
  auto weak = weakSelf<FalseReDetailViewController>();
  const std::string id = model_.id;
  CircleApi::praise(CircleApi::Feed::Anonymous, id, model_.userid, {}, [weak, id, toggle](const ApiAnswer<bool>& answer) {
    auto screen = weak.lock();
    if (!screen || answer.isAccepted() || screen->model_.id != id) return;
    toggle(screen->model_);
    screen->TBTableView_->reloadData();
  });
}

void FalseReDetailViewController::deleteButtonAction(ui::Button&) {
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  auto alert = ui::AlertView::create("", texts::kDeletePostPrompt, {}, texts::kCancel, {texts::kDelete});
  auto weak = weakSelf<FalseReDetailViewController>();
  alert->setClickedButtonBlock([weak](int buttonIndex) {
    auto screen = weak.lock();
    if (!screen || buttonIndex != 1) return;
    if (screen->deleteSecond_) screen->deleteSecond_(screen->mode_);
    if (auto navigation = screen->navigationController()) navigation->popViewControllerAnimated(true);
  });
  alert->show();
}
