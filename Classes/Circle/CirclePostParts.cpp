/*
 * Builds the pieces a post is drawn from and picks the alert wording that fits the signed-in
 * account. The fold switch is made once and then updated in place: its caption is a label inside
 * the button, which the update finds again among the subviews. The link card only draws; the page
 * behind it is made by a separate function, so the caller has to connect the touch to it. Both
 * wording functions rest on the same test of the account's kind.
 */
#include "Circle/CirclePostParts.h"

#include <algorithm>

#include "Account/DoctorIdenTool.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "Clinic/ClinicScreens.h"
#include "Tool/ImageViewLoader.h"
#include "base/Text.h"
#include "net/Request.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace CirclePost {

namespace {
constexpr double kFontSize = 14;
constexpr double kNameFontSize = 16;
constexpr double kCardPicture = 5;
constexpr double kCardPictureWidth = 60;
constexpr double kCardPictureHeight = 51;
constexpr double kCardTextX = 75;
constexpr double kCardTextInset = 120;
constexpr double kCardTextHeight = 50;
// The kinds of identity (DoctorIdenTool::doctorOrStudent) of a doctor and of an expert.
constexpr int kDoctorKind = 1;
constexpr int kFirstExpertKind = 3;
constexpr int kLastExpertKind = 5;
constexpr const char* kGrey = "#999999";
constexpr const char* kTextColour = "#333333";
constexpr const char* kCardColour = "#f2f2f2";
const ui::Color kSwitchColour = ui::Color::rgb255(8, 223, 220);

// Whether the signed-in account's profile holds a doctor's fields: a doctor's, and an
// expert's (certified, not yet verified or under review), whose fields are a doctor's too.
bool asksDoctorsFields() {
  // Kinds 1, 3, 4 and 5 give true; 0, 2 and anything else fall to the student's wording.
  const int kind = DoctorIdenTool::doctorOrStudent();
  return kind == kDoctorKind || (kind >= kFirstExpertKind && kind <= kLastExpertKind);
}
}  // namespace

ui::AttributedString nameLine(const std::string& line, const std::string& nickname) {
  ui::AttributedString name(line, {});
  // Grey and the small font go over the whole line first; the nickname's range is then painted
  // over them, so this order matters.
  name.addFont(0, name.length(), ui::Font::systemFont(kFontSize));
  name.addForegroundColor(0, name.length(), CircleMeasure::colour(kGrey));
  // Ranges count UTF-16 units, so the nickname is measured the same way. The minimum keeps the
  // range inside the line: a nickname of 8 units on a line of 5 colours just those 5.
  const std::size_t nameLength = std::min(name.length(), base::text::utf16Length(nickname));
  name.addForegroundColor(0, nameLength, CircleMeasure::colour(circleKeys::kAccentColour));
  name.addFont(0, nameLength, ui::Font::systemFont(kNameFontSize));
  return name;
}

std::shared_ptr<ui::Button> makeFoldButton(double y, bool unfolded, double captionY) {
  auto button = ui::Button::create(ui::Button::Type::System, {kEdge, y, kFoldButtonWidth, kFoldButtonHeight});
  button->setBackgroundColor(ui::Color::clearColor());
  button->setTitleColor(kSwitchColour, ui::Control::Normal);
  auto caption = ui::Label::create({0, captionY, kFoldButtonWidth, kFoldButtonHeight});
  caption->setTextAlignment(ui::TextAlignment::Left);
  caption->setFont(ui::Font::systemFont(kFontSize));
  caption->setTextColor(CircleMeasure::colour(circleKeys::kAccentColour));
  // The caption covers the button's area, so it must let touches through to the button.
  caption->setUserInteractionEnabled(false);
  button->addSubview(caption);
  // Has to follow addSubview, because the text is set on the labels found inside the button.
  showFoldState(*button, unfolded);
  return button;
}

void showFoldState(ui::Button& button, bool unfolded) {
  const char* text = unfolded ? circleTexts::kFold : circleTexts::kShowAll;
  // Each label directly inside the button gets the text, so a second label added there would be
  // overwritten too.
  for (const auto& view : button.subviews())
    if (auto caption = std::dynamic_pointer_cast<ui::Label>(view)) caption->setText(text);
  // The wording sits in the caption and not in a button title, so it is given to accessibility
  // separately.
  button.setAccessibilityLabel(text);
}

std::shared_ptr<ui::View> makeLinkCard(const shareMode& share, double y, ImageViewLoader& loader) {
  const double width = CircleMeasure::screenWidth();
  auto card = ui::View::create({kEdge, y, width - 2 * kEdge, kLinkCardHeight});
  card->setBackgroundColor(CircleMeasure::colour(kCardColour));
  // The picture's 51 points with 5 above and 5 below make up the card's height of 61.
  auto picture = ui::ImageView::create({kCardPicture, kCardPicture, kCardPictureWidth, kCardPictureHeight});
  picture->setBackgroundColor(ui::Color::whiteColor());
  loader.setImageWithURL(picture, share.share_img, ui::Image::named(circleKeys::kDefaultShareIcon),
                         {kCardPictureWidth, kCardPictureHeight});
  card->addSubview(picture);
  // On a 320-point screen the card is 300 wide and the title runs from 75 to 275, leaving 10
  // points after the picture and 25 at the right.
  auto title = ui::Label::create({kCardTextX, kCardPicture, width - kCardTextInset, kCardTextHeight});
  title->setFont(ui::Font::systemFont(kFontSize));
  title->setTextColor(CircleMeasure::colour(kTextColour));
  title->setNumberOfLines(0);
  title->setLineBreakMode(ui::LineBreakMode::CharWrap);
  title->setText(share.share_title);
  card->addSubview(title);
  card->setUserInteractionEnabled(true);
  return card;
}

// The result may be null, so callers must test it before pushing or presenting it.
std::shared_ptr<ui::ViewController> linkCardPage(const shareMode& share) {
  // Only web pages open from a card.
  if (!net::isWebAddress(share.share_link)) return nullptr;
  TopImageModel page;
  page.title = share.share_title;
  page.bannerId = "";
  page.htmlUrl = share.share_link;
  page.articleImageUrl = share.share_img;
  return ClinicScreens::topImageInfo(std::move(page));
}

const char* profileNeeded(bool praise) {
  const bool doctor = asksDoctorsFields();
  if (praise) return doctor ? circleTexts::kDoctorPraiseProfileNeeded : circleTexts::kStudentPraiseProfileNeeded;
  return doctor ? circleTexts::kDoctorCommentProfileNeeded : circleTexts::kStudentCommentProfileNeeded;
}

const char* profileNeededToPost() {
  return asksDoctorsFields() ? circleTexts::kDoctorProfileNeeded : circleTexts::kStudentProfileNeeded;
}

}  // namespace CirclePost
