/*
 * Builds one row of the circle feed and turns taps on it into callbacks. setUpCountomCell copies
 * the post into model_ and stacks fresh views from the top down: author, text, link card or
 * pictures, action bar, then a nested table for praise names and comments. The row is data source
 * and delegate of that nested table, so its table methods answer for sections inside one post, not
 * for the feed. Handlers check network, sign-in or profile where the action needs it, then pass
 * ids from model_ to the delegate or a stored block. The row must be owned by a shared_ptr,
 * because the wiring takes weak references to it.
 */
#include "Circle/RelaNameTableCell.h"

#include <algorithm>

#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleFriends.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CirclePostParts.h"
#include "Circle/CircleTexts.h"
#include "Circle/PhotoContainer.h"
#include "Circle/PostPictures.h"
#include "Circle/RelaDetailCell.h"
#include "Circle/RelaPraiseCell.h"
#include "Tool/BasicFunctions.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;
using CirclePost::kEdge;
using CirclePost::kLineHeight;
using CirclePost::kLineWidth;
using CirclePost::kLineX;
using CirclePost::kNameY;
using CirclePost::kPhotoSide;
using CirclePost::kPhotoY;

namespace {
constexpr double kFontSize = 14;
constexpr double kNameZoneWidth = 40;
// The touch area is 80 by 50, while the drawn marker inside it is only 64 by 20. The offsets
// centre it: 8 + 64 + 8 = 80 across and 15 + 20 + 15 = 50 down, so a change to one size needs its
// offset changed too.
constexpr double kMarkerWidth = 80;
constexpr double kMarkerHeight = 50;
constexpr double kMarkerX = 8;
constexpr double kMarkerY = 15;
constexpr double kMarkerBodyWidth = 64;
constexpr double kMarkerBodyHeight = 20;
constexpr double kTextGap = 15;
constexpr double kBarGap = 20;
// Replaces kBarGap when the post's text counts as zero characters long, so the bar keeps more
// distance from the author lines.
constexpr double kEmptyTextBarGap = 30;
constexpr double kMediaGap = 16;
constexpr double kCommentGap = 7;
// Practically no header, yet still a positive height.
constexpr double kNoHeader = 1e-10;
constexpr double kMoreCommentsHeight = 20;
// What an author asked from this row becomes: no marker then.
constexpr const char* kAskedRelation = "3";
constexpr int kNobodySignedIn = 0;
constexpr int kConfirmButton = 1;
constexpr const char* kIdentifier = "RelaNameTableCell";
constexpr const char* kGrey = "#999999";
constexpr const char* kTextColour = "#333333";
const ui::Color kButtonTitleColour = ui::Color::rgb255(8, 223, 220);

}  // namespace

// The observer is added here and not in the constructor, since a weak_ptr to the row exists only
// once make_shared has finished. Holding the row weakly keeps the registration from prolonging its
// life.
std::shared_ptr<RelaNameTableCell> RelaNameTableCell::create() {
  auto cell = std::make_shared<RelaNameTableCell>();
  std::weak_ptr<RelaNameTableCell> weak = cell;
  base::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(weak), circleKeys::kAddFriendNotification,
                                                        [weak](const base::Notification& notice) {
                                                          if (auto self = weak.lock())
                                                            self->reloadTableViewController(notice);
                                                        });
  return cell;
}

std::shared_ptr<RelaNameTableCell> RelaNameTableCell::cellWithTableView(ui::TableView& table) {
  // A reused row was registered for the friend notification when it was created, so only the
  // fallback below goes through create again.
  if (auto cell = std::dynamic_pointer_cast<RelaNameTableCell>(table.dequeueReusableCell(kIdentifier))) return cell;
  return create();
}

RelaNameTableCell::RelaNameTableCell() : ui::TableViewCell(Style::Default, kIdentifier) {}

RelaNameTableCell::~RelaNameTableCell() = default;

// The height the text takes in the row, without the fold button. It has to measure with the same
// font and width as buildText, and apply the same fold rule, or a height reckoned here would not
// fit the views built there.
double RelaNameTableCell::getContentTextHeight(const RelaNameMode& post) {
  const double height = CircleMeasure::sizeWithString(post.content, kFontSize, CircleMeasure::screenWidth() - 2 * kEdge).height;
  // Only text above kFoldHeight folds. Shorter text keeps its measured height whatever isShow
  // says.
  if (!post.isShow && height > kFoldHeight) return kFoldedHeight;
  return height;
}

// The height of the nested table, not of the whole row. With praisers, a praise row of 30 and
// comments of 20 and 40 give (20 + 7) + (40 + 7) + 30 + 7 = 111. The table does not scroll, so
// content beyond this height is cut off.
double RelaNameTableCell::getCellHeight(const RelaNameMode& post) {
  double height = 0;
  for (const CommentSecondModel& comment : post.commlist)
    height += RelaDetailCell::getCellHeightComment(comment) + kCommentGap;
  height += RelaPraiseCell::getPraiseCellHeight(post);
  if (!post.praiselist.empty()) height += kCommentGap;
  return height;
}

// Adds the text label at `top` and returns its visible height. A fold button is made only for text
// above kFoldHeight, and its presence in allTextButton_ is how the caller learns that the text
// folds, so the member must be empty beforehand.
double RelaNameTableCell::buildText(double top) {
  const ui::Size measured =
      CircleMeasure::sizeWithString(model_.content, kFontSize, CircleMeasure::screenWidth() - 2 * kEdge);
  contentText_ = ui::Label::create({kEdge, top, measured.width, measured.height});
  contentText_->setFont(ui::Font::systemFont(kFontSize));
  contentText_->setTextColor(CircleMeasure::colour(kTextColour));
  contentText_->setTextAlignment(ui::TextAlignment::Left);
  contentText_->setNumberOfLines(0);
  contentText_->setBackgroundColor(ui::Color::clearColor());
  contentText_->setText(model_.content);
  contentView()->addSubview(contentText_);
  // Short text ends here: no button, and the label keeps its full measured frame.
  if (measured.height <= kFoldHeight) return measured.height;

  ui::Rect frame = contentText_->frame();
  // Folding is done by cutting the label's frame, and tail truncation then marks the cut with an
  // ellipsis. Unfolded text keeps the measured height, but still gets the button so that it can be
  // folded again.
  if (!model_.isShow) {
    frame.size.height = kFoldedHeight;
    contentText_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  } else {
    contentText_->setLineBreakMode(ui::LineBreakMode::WordWrap);
  }
  contentText_->setFrame(frame);
  allTextButton_ = CirclePost::makeFoldButton(frame.y() + frame.height(), model_.isShow, -5);
  contentView()->addSubview(allTextButton_);
  return frame.height();
}

// Rebuilds the row for `post`. The order matters: model_ comes first because buildText, the table
// and the marker read it, the positions follow from the views above, and the wiring comes last,
// when the optional views are known.
void RelaNameTableCell::setUpCountomCell(const RelaNameMode& post, const std::string& userName,
                                         const std::string& allStr, const std::string& userid) {
  model_ = post;
  // The author id passed in replaces the post's own. The marker, the friend lookup and the friend
  // request all go by this one.
  model_.userid = userid;
  const double width = CircleMeasure::screenWidth();
  // Every view of the row is built here for its post: a reused row drops the last post's.
  contentView()->removeAllSubviews();
  // These four exist only for some posts. Later steps test allTextButton_, linkCard_ and photoC_
  // for null, so one left from the last post would be positioned or wired although it is no longer
  // in the row.
  allTextButton_.reset();
  linkCard_.reset();
  photoC_.reset();
  moreComments_.reset();

  headImage_ = ui::Button::create(ui::Button::Type::Custom, {kEdge, kPhotoY, kPhotoSide, kPhotoSide});
  headImage_->setTag(circleKeys::kAuthorTag);
  headImage_->setAccessibilityLabel(userName);
  userPhotoView_ = ui::ImageView::create({0, 0, kPhotoSide, kPhotoSide});
  // The picture lies on top of the button, so it must let touches through for the button to get
  // them.
  userPhotoView_->setUserInteractionEnabled(false);
  userPhotoView_->setClipsToBounds(true);
  photoLoader_.setImageWithURL(userPhotoView_, post.userphoto, ui::Image::named(circleKeys::kPhotoPlaceholder),
                               {kPhotoSide, kPhotoSide});
  headImage_->addSubview(userPhotoView_);
  headImage_->setTitleColor(kButtonTitleColour, ui::Control::Normal);
  contentView()->addSubview(headImage_);

  nameLabel_ = ui::Label::create({kLineX, kNameY, kLineWidth, kLineHeight});
  nameLabel_->setTextAlignment(ui::TextAlignment::Left);
  nameLabel_->setFont(ui::Font::systemFont(kFontSize));
  nameLabel_->setTextColor(CircleMeasure::colour(kGrey));
  nameLabel_->setAttributedText(CirclePost::nameLine(allStr, userName));
  nameLabel_->setUserInteractionEnabled(true);
  // Only the first 40 points of the name line react to a tap, through this untitled button laid
  // over the label.
  nameZone_ = ui::Button::create(ui::Button::Type::System, {0, 0, kNameZoneWidth, kLineHeight});
  nameZone_->setTag(circleKeys::kNameTag);
  nameZone_->setAccessibilityLabel(userName);
  nameLabel_->addSubview(nameZone_);
  contentView()->addSubview(nameLabel_);

  addFriendBtn_ = ui::Button::create(ui::Button::Type::System, {width - kMarkerWidth, 0, kMarkerWidth, kMarkerHeight});
  deletBtn_ = ui::Button::create(ui::Button::Type::Custom, {kMarkerX, kMarkerY, kMarkerBodyWidth, kMarkerBodyHeight});
  deletBtn_->titleLabel()->setFont(ui::Font::systemFont(kFontSize - 2));
  // The inner button only draws the marker. The larger addFriendBtn_ around it takes the tap.
  deletBtn_->setUserInteractionEnabled(false);
  addFriendBtn_->addSubview(deletBtn_);
  contentView()->addSubview(addFriendBtn_);
  timeLabel_ = ui::Label::create();
  timeLabel_->setTextColor(CircleMeasure::colour(kGrey));

  jobLabel_ = ui::Label::create({kLineX, kNameY + kLineHeight - 5, kLineWidth, kLineHeight});
  jobLabel_->setTextAlignment(ui::TextAlignment::Left);
  jobLabel_->setFont(ui::Font::systemFont(kFontSize));
  jobLabel_->setTextColor(CircleMeasure::colour(kGrey));
  jobLabel_->setUserInteractionEnabled(true);
  std::string second = post.createtime;
  // With a subject the line reads subject, two spaces, time; without one the time stands alone,
  // with no leading spaces.
  if (!post.user.subject.empty()) second = post.user.subject + "  " + post.createtime;
  jobLabel_->setText(second);
  contentView()->addSubview(jobLabel_);

  const double textTop = kPhotoY + kPhotoSide + kTextGap;
  const double textHeight = buildText(textTop);
  // Remembered because a folding text changes both where the bar starts and where the media
  // starts.
  const bool folds = static_cast<bool>(allTextButton_);
  const double textBottom = textTop + textHeight;
  // A first position for the bar, as if the post had no media. Text ending at 200 puts it at 220,
  // or at 230 when the text has no length; with a fold button the bar starts right at the button's
  // lower edge.
  double barTop = textBottom + (chineseTextLength(post.content) == 0 ? kEmptyTextBarGap : kBarGap);
  if (allTextButton_) barTop = allTextButton_->frame().y() + allTextButton_->frame().height();

  bar_ = FeedActionBar::make({0, barTop}, base::intValue(post.is_praise) == 1);
  bar_.praLabel->setText(base::text::format(circleTexts::kCountFormat, post.praiseNum.c_str()));
  bar_.commmitLabel->setText(base::text::format(circleTexts::kCountFormat, post.commentNum.c_str()));
  contentView()->addSubview(bar_.view);

  // With a fold button the media starts at the button's lower edge, which is what barTop still
  // holds here; otherwise 16 below the text.
  const double mediaTop = folds ? barTop : textBottom + kMediaGap;
  // A link wins over pictures: a post carrying both shows only the card.
  if (!post.share.share_link.empty()) {
    // A post without text has nothing to hang the card under, so the card is placed 16 below the
    // author's second line instead.
    const double cardTop = !post.content.empty() || folds ? mediaTop : jobLabel_->frame().y() + kLineHeight + kMediaGap;
    linkCard_ = CirclePost::makeLinkCard(post.share, cardTop, cardLoader_);
    contentView()->addSubview(linkCard_);
  } else if (CircleMeasure::pictureCount(post) > 0) {
    photoC_ = PhotoContainer::create();
    photoC_->setPicUrls(post.minimgs);
    const ui::Size room = PhotoContainer::sizeWithPhotosCount(CircleMeasure::pictureCount(post));
    photoC_->setFrame({kEdge, mediaTop, room.width, room.height});
    contentView()->addSubview(photoC_);
  }
  ui::Rect barFrame = bar_.view->frame();
  // Now the bar makes room for the card or pictures: a bar at 220 with a media height of 120 moves
  // to 340. The table takes its top from this final frame, so it must be created afterwards.
  barFrame.origin.y += CircleMeasure::mediaHeight(post);
  bar_.view->setFrame(barFrame);

  tableView_ = ui::TableView::create({0, barFrame.y() + barFrame.height(), width, getCellHeight(model_)},
                                     ui::TableView::Style::Plain);
  tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  // The table is as tall as its content is reckoned to be, so the feed does the scrolling and a
  // drag over the comments moves the feed.
  tableView_->setScrollEnabled(false);
  tableView_->setScrollsToTop(false);
  // The row owns the table, and the table gets only weak references back, so the two do not keep
  // each other alive.
  auto self = std::dynamic_pointer_cast<RelaNameTableCell>(shared_from_this());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  contentView()->addSubview(tableView_);
  tableView_->reloadData();

  // From kManyComments on, a line with the total stands under the table. The total comes from
  // commentNum, not from the comments listed, and the line's 20 points are not part of
  // getCellHeight.
  if (base::intValue(post.commentNum) >= kManyComments) {
    const ui::Rect table = tableView_->frame();
    moreComments_ = ui::Label::create({kEdge, table.y() + table.height(), width - 2 * kEdge, kMoreCommentsHeight});
    moreComments_->setBackgroundColor(ui::Color::whiteColor());
    moreComments_->setFont(ui::Font::systemFont(kFontSize));
    moreComments_->setTextColor(CircleMeasure::colour(circleKeys::kAccentColour));
    moreComments_->setUserInteractionEnabled(true);
    moreComments_->setText(base::text::format(circleTexts::kAllCommentsFormat, base::intValue(post.commentNum)));
    contentView()->addSubview(moreComments_);
  }
  setBackgroundColor(ui::Color::clearColor());
  contentView()->setBackgroundColor(ui::Color::whiteColor());
  drawMarker();
  wireActions();
}

// Decides between deletion, friend request and no marker. The tag set here is what addFriendAction
// later goes by, so picture, title and tag must change together. It runs at each layout too,
// possibly before the row is set up, hence the null test.
void RelaNameTableCell::drawMarker() {
  if (!addFriendBtn_) return;
  // The empty test matters when nobody is signed in: an empty pid would otherwise match a post
  // without an author id and offer its deletion.
  if (model_.userid == DoctorInfo::doctorInfo().pid && !model_.userid.empty()) {
    deletBtn_->setHidden(false);
    addFriendBtn_->setHidden(false);
    deletBtn_->setBackgroundImage(ui::Image::named(circleKeys::kDeleteMarkerImage), ui::Control::Normal);
    deletBtn_->setTitle(std::string(circleTexts::kDeleteMarker), ui::Control::Normal);
    addFriendBtn_->setAccessibilityLabel(circleTexts::kDeleteLabel);
    addFriendBtn_->setTag(circleKeys::kOwnPostMarkerTag);
  } else {
    // Hiding both buttons also takes away the touch area, so a related author cannot be asked
    // again from this row.
    const bool asked = CircleFeed::isRelated(model_.relation);
    deletBtn_->setHidden(asked);
    addFriendBtn_->setHidden(asked);
    deletBtn_->setBackgroundImage(ui::Image::named(circleKeys::kFriendMarkerImage), ui::Control::Normal);
    deletBtn_->setTitle(std::string(circleTexts::kFriendMarker), ui::Control::Normal);
    addFriendBtn_->setAccessibilityLabel(circleTexts::kFriendLabel);
    addFriendBtn_->setTag(circleKeys::kAuthorTag);
  }
  setBackgroundColor(ui::Color::clearColor());
}

// Redrawing the marker here is what makes a changed relation visible: reloadTableViewController
// only changes model_ and asks for a layout.
void RelaNameTableCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  drawMarker();
}

// Each row created hears of each friend request sent, and reacts only if its own author was asked.
// The change is made in the row's copy of the post, so the next setUpCountomCell replaces it with
// whatever the feed passes.
void RelaNameTableCell::reloadTableViewController(const base::Notification& notice) {
  const std::string asked = base::stringMember(notice.userInfo, circleKeys::kAddFriendPidKey);
  // A notice without an id is dropped, since it would otherwise match a row whose author id is
  // empty.
  if (asked.empty() || asked != model_.userid) return;
  model_.relation = kAskedRelation;
  model_.user.relation = kAskedRelation;
  setNeedsLayout();
}

// Section 0 holds the praise names and comment i sits in section i + 1, so three comments make
// four sections. The other table methods subtract 1 accordingly.
int RelaNameTableCell::numberOfSections(ui::TableView&) { return static_cast<int>(model_.commlist.size()) + 1; }

std::shared_ptr<ui::TableViewCell> RelaNameTableCell::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
  if (path.section == 0) {
    auto praise = RelaPraiseCell::cellWithTableView(table);
    // The inner rows get the feed's index path of this post, not their place in the nested table.
    praise->setIndexPath(indexPath_);
    praise->setSelectionStyle(SelectionStyle::None);
    praise->setModel(model_);
    if (!model_.praiselist.empty()) praise->initThePraiseUser(model_.praiselist, model_.praiseNum);
    // The inner cell is held by the table and the table by this row, so a strong reference in the
    // callback would close a cycle.
    auto weak = weakSelf<RelaNameTableCell>();
    praise->setUserInfor([weak](long long userid, const std::string& friendFlag) {
      auto self = weak.lock();
      if (self && self->resumeBlock_) self->resumeBlock_(userid, friendFlag);
    });
    return praise;
  }
  const CommentSecondModel& comment = model_.commlist.at(static_cast<std::size_t>(path.section - 1));
  auto row = RelaDetailCell::cellWithTableView(table);
  row->contentView()->setBackgroundColor(ui::Color::whiteColor());
  row->setCommMode(comment);
  row->setIndexPath(indexPath_);
  // A comment naming a `touser` is an answer to that person; without one it is a plain comment on
  // the post.
  row->setIsTouser(!comment.touser.userid.empty());
  row->relaNameDetailView(comment);
  auto weak = weakSelf<RelaNameTableCell>();
  row->setDetail([weak](long long userid, const std::string& friendFlag) {
    auto self = weak.lock();
    if (self && self->resumeBlock_) self->resumeBlock_(userid, friendFlag);
  });
  return row;
}

std::optional<double> RelaNameTableCell::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.section == 0) return RelaPraiseCell::getPraiseCellHeight(model_);
  return RelaDetailCell::getCellHeightComment(model_.commlist.at(static_cast<std::size_t>(path.section - 1)));
}

std::optional<double> RelaNameTableCell::heightForHeaderInSection(ui::TableView&, int) { return kNoHeader; }

// The same gap getCellHeight adds for each comment, so the two have to change together.
std::optional<double> RelaNameTableCell::heightForFooterInSection(ui::TableView&, int) { return kCommentGap; }

std::shared_ptr<ui::View> RelaNameTableCell::viewForFooterInSection(ui::TableView&, int) {
  auto footer = ui::View::create({0, 0, CircleMeasure::screenWidth(), kCommentGap});
  footer->setBackgroundColor(ui::Color::clearColor());
  return footer;
}

// ---- What the row's controls do ----

void RelaNameTableCell::wireActions() {
  // Runs once per set-up, on buttons that were just created, so no target is attached twice. Only
  // the fold button, card and pictures need a test, as the other views exist for any post.
  auto self = selfAs<RelaNameTableCell>();
  headImage_->addTarget(self, &RelaNameTableCell::tgrClickAction, ui::Control::TouchUpInside);
  nameZone_->addTarget(self, &RelaNameTableCell::tgrClickAction, ui::Control::TouchUpInside);
  addFriendBtn_->addTarget(self, &RelaNameTableCell::addFriendAction, ui::Control::TouchUpInside);
  if (allTextButton_)
    allTextButton_->addTarget(self, &RelaNameTableCell::ScanAllTextbtnClick, ui::Control::TouchUpInside);
  // The three bar buttons share one handler, which tells them apart by tag.
  for (const auto& button : {bar_.praButton, bar_.commmitButton, bar_.shareButton})
    button->addTarget(self, &RelaNameTableCell::btnClickAction, ui::Control::TouchUpInside);
  auto weak = weakSelf<RelaNameTableCell>();
  if (linkCard_) {
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer&) {
      if (auto cell = weak.lock()) cell->tapClick();
    });
    linkCard_->addGestureRecognizer(tap);
  }
  if (photoC_)
    photoC_->setTileTapped([weak](int tileTag) {
      if (auto cell = weak.lock()) cell->imageTapAction(tileTag);
    });
}

// Serves both the photo and the name; the tag only selects which event is counted. The events go
// out before the network test, so taps made offline are counted as well.
void RelaNameTableCell::tgrClickAction(ui::Button& button) {
  auto analytics = services::Analytics::shared();
  analytics->event(button.tag() == circleKeys::kAuthorTag ? circleKeys::kAuthorPhotoEvent
                                                          : circleKeys::kAuthorNameEvent);
  analytics->event(circleKeys::kToHomepageEvent);
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  getFriendList();
}

// Without sign-in the tap ends in the login block. Otherwise the friend flag is looked up first,
// because the receiver of touser_ needs it along with the id.
void RelaNameTableCell::getFriendList() {
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) {
    if (gologinView_) gologinView_();
    return;
  }
  auto weak = weakSelf<RelaNameTableCell>();
  // Copied now, as the row may show another post when the answer arrives; the flag must go out
  // with the id it was asked for.
  const std::string userid = model_.userid;
  friends_.ask(userid, weak, [weak, userid](const std::string& friendFlag) {
    auto self = weak.lock();
    if (self && self->touser_) self->touser_(userid, friendFlag);
  });
}

void RelaNameTableCell::addFriendAction(ui::Button& button) {
  services::Analytics::shared()->event(circleKeys::kAddFriendEvent);
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  // The own post's marker shares this button, so deletion branches off before the sign-in test and
  // the friend request. Nothing is deleted yet: the prompt's answer arrives in
  // clickedButtonAtIndex.
  if (button.tag() == circleKeys::kOwnPostMarkerTag)
    return showMessage(circleTexts::kDeletePostPrompt, circleKeys::kDeletePostAlertTag);
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) {
    base::NotificationCenter::defaultCenter().post(circleKeys::kLoginNotification);
    return;
  }
  if (auto delegate = delegate_.lock()) delegate->pushAddFirendViewController(model_.userid);
  services::Analytics::shared()->event(circleKeys::kRecommendedFriendEvent);
}

void RelaNameTableCell::ScanAllTextbtnClick() {
  // Only reports the state wanted, true for unfolded. The row keeps its model and layout until it
  // is set up again with a post whose isShow has changed.
  if (scanAllBlock_) scanAllBlock_(!model_.isShow);
}

void RelaNameTableCell::tapClick() {
  if (share_) share_(model_);
}

void RelaNameTableCell::imageTapAction(int tileTag) {
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  // Made at the first tap and kept for later ones. The grid shows minimgs, while the browser is
  // given imgs, the grid itself and the tapped tile.
  if (!pictures_) pictures_ = std::make_shared<PostPictures>();
  pictures_->open(model_.imgs, photoC_, tileTag);
}

void RelaNameTableCell::btnClickAction(ui::Button& button) {
  const int kind = DoctorIdenTool::doctorOrStudent();
  const bool incomplete = base::UserDefaults::standard().integerForKey(circleKeys::kIsDoctorDefault) == 0;
  auto& center = base::NotificationCenter::defaultCenter();
  if (button.tag() == circleKeys::kPraiseButtonTag) {
    // Praise goes out without the network test: the feed shows it at once.
    if (kind == kNobodySignedIn) return center.post(circleKeys::kLoginNotification);
    if (incomplete) return showProfileAlert(true);
    // Each tap restarts the wait, so a burst sends one request after the last tap: taps at 0 and
    // at half a kPraiseDelay lead to a single request at one and a half.
    if (praiseTimer_) praiseTimer_->invalidate();
    // The praise goes to the post tapped, whatever the row shows when it goes.
    auto weak = weakSelf<RelaNameTableCell>();
    praiseTimer_ = base::dispatch::after(
        kPraiseDelay, [weak, delegate = delegate_, id = model_.id, userid = model_.userid, index = indexPath_] {
          // The row is needed only to clear its timer. The delegate is captured separately and
          // weakly, so nothing is sent if it has gone by then.
          if (auto self = weak.lock()) self->praiseTimer_.reset();
          if (auto told = delegate.lock()) told->requestPraiseListConnection(id, userid, index);
        });
    return;
  }
  if (button.tag() == circleKeys::kCommentButtonTag) {
    if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
    if (kind == kNobodySignedIn) {
      center.post(circleKeys::kLoginNotification);
      services::Analytics::shared()->event(circleKeys::kCommentNameEvent);
      return;
    }
    if (incomplete) return showProfileAlert(false);
    // The empty arguments for addressee, content, comment id and nickname make this a comment on
    // the post itself; didSelectRowAtIndexPath fills them in for an answer.
    if (auto delegate = delegate_.lock())
      delegate->commentListCommentUserTD(DoctorInfo::doctorInfo().pid, {}, model_.id, {}, {}, {}, indexPath_);
    services::Analytics::shared()->event(circleKeys::kCommentNameEvent);
    return;
  }
  // Sharing needs a network but neither sign-in nor a complete profile.
  if (button.tag() == circleKeys::kShareButtonTag) {
    if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
    if (auto delegate = delegate_.lock()) delegate->shareThisMessage(model_);
  }
}

void RelaNameTableCell::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // The praise row is not selectable; names in it are reported through its own callback.
  if (path.section == 0) return;
  const auto at = static_cast<std::size_t>(path.section - 1);
  // Checked here so that a tap with no matching comment is ignored, where `at()` in the methods
  // above would throw.
  if (at >= model_.commlist.size()) return;
  services::Analytics::shared()->event(circleKeys::kCommentNameEvent);
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) {
    base::NotificationCenter::defaultCenter().post(circleKeys::kLoginNotification);
    return;
  }
  if (base::intValue(is_doctor_) == 0) return showProfileAlert(false);
  const CommentSecondModel& comment = model_.commlist[at];
  // A comment the server gave no id cannot be answered or deleted.
  if (!CircleFeed::isServerId(comment.id)) return;
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // A tap on the doctor's own comment leads to the deletion prompt, a tap on another's to an
  // answer.
  if (comment.user.userid == pid) return deletecommitListUserID(comment.id);
  if (auto delegate = delegate_.lock())
    delegate->commentListCommentUserTD(pid, comment.user.userid, model_.id, comment.content, comment.id,
                                       comment.user.nickname, indexPath_);
}

void RelaNameTableCell::deletecommitListUserID(const std::string& commitId) {
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  // The alert hands back only itself and a button index, so the comment's id waits here until the
  // prompt is answered.
  ModeID_ = commitId;
  showMessage(circleTexts::kDeleteCommentPrompt, circleKeys::kDeleteCommentAlertTag);
}

void RelaNameTableCell::showMessage(const std::string& message, int tag) {
  // Keeps the post the prompt is about. The row may be reused for another post while the alert
  // stands, and a deletion taken from model_ would then hit the wrong one.
  alertPost_ = model_;
  auto alert = ui::AlertView::create("", message, std::weak_ptr<ui::AlertViewDelegate>(selfAs<RelaNameTableCell>()),
                                     circleTexts::kCancel, {circleTexts::kDelete});
  alert->setTag(tag);
  alert->show();
}

// Unlike showMessage this keeps no post, because confirming leads to the profile page and concerns
// no particular post.
void RelaNameTableCell::showProfileAlert(bool praise) {
  auto alert = ui::AlertView::create("", CirclePost::profileNeeded(praise), std::weak_ptr<ui::AlertViewDelegate>(selfAs<RelaNameTableCell>()),
                                     circleTexts::kCancel, {circleTexts::kCompleteProfile});
  alert->setTag(circleKeys::kProfileAlertTag);
  alert->show();
}

// The one place where the answers of all three prompts arrive, told apart by the alert's tag.
// Cancel changes nothing, and a confirmation is dropped if the delegate is gone. Deletions use the
// ids kept when the prompt was raised, not the post now in the row.
void RelaNameTableCell::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (buttonIndex != kConfirmButton) return;
  auto delegate = delegate_.lock();
  if (!delegate) return;
  if (alertView.tag() == circleKeys::kDeleteCommentAlertTag)
    delegate->deleUserCommitID(ModeID_, alertPost_.id, indexPath_);
  else if (alertView.tag() == circleKeys::kDeletePostAlertTag)
    delegate->deleteUserInforDynamicID(alertPost_.id, alertPost_);
  else if (alertView.tag() == circleKeys::kProfileAlertTag)
    delegate->pushMySelfInfoMation();
}
