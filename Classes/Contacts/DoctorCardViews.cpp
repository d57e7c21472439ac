/*
 * Builds the fixed layout of a doctor's card and later writes a server reply into it. layout()
 * must come first, because fill() writes straight into the labels, picture and button that
 * layout() creates. Frames are worked out once from the root's width, and each call of layout()
 * adds a new set of views.
 */
#include "Contacts/DoctorCardViews.h"

#include "Contacts/ContactsTexts.h"
#include "base/Text.h"
#include "base/Value.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace nameCardInfoTexts = ContactsTexts::NameCardInfo;

namespace {
constexpr const char* kPlaceholder = "doctor_defaultImage";
}  // namespace

void DoctorCardViews::layout(const std::shared_ptr<ui::View>& root) {
  const double width = root->bounds().width();
  avatarImageView = ui::ImageView::create({15, 15, 60, 60});
  avatarImageView->setImage(ui::Image::named(kPlaceholder));
  root->addSubview(avatarImageView);
  nameLabel = ui::Label::create({90, 20, width - 105, 22});
  nameLabel->setFont(ui::Font::boldSystemFont(16));
  root->addSubview(nameLabel);
  infoLabel = ui::Label::create({90, 48, width - 105, 20});
  infoLabel->setFont(ui::Font::systemFont(14));
  infoLabel->setTextColor(ui::Color::grayColor());
  root->addSubview(infoLabel);

  auto postsTitle = ui::Label::create({15, 95, 100, 44});
  postsTitle->setText(nameCardInfoTexts::kPosts);
  root->addSubview(postsTitle);
  dynamiccountLabel = ui::Label::create({width - 140, 95, 100, 44});
  dynamiccountLabel->setTextAlignment(ui::TextAlignment::Right);
  dynamiccountLabel->setTextColor(ui::Color::grayColor());
  root->addSubview(dynamiccountLabel);
  // Added after the two labels of the row, so it lies over both and takes a tap anywhere across
  // the width. It has no title of its own, which is why it carries an accessibility label.
  dynamicButton = ui::Button::create(ui::Button::Type::Custom, {0, 95, width, 44});
  dynamicButton->setAccessibilityLabel(nameCardInfoTexts::kPosts);
  root->addSubview(dynamicButton);

  introductionLabel = ui::Label::create({15, 150, width - 30, 100});
  introductionLabel->setNumberOfLines(0);
  introductionLabel->setFont(ui::Font::systemFont(14));
  root->addSubview(introductionLabel);
}

void DoctorCardViews::fill(const DoctorCardModel& card, const std::string& nameLine) {
  nameLabel->setText(nameLine);
  loader_.setImageWithURL(avatarImageView, card.photo, ui::Image::named(kPlaceholder));
  // A count of "12" is shown as it came and the row can be tapped; "0" shows the no-posts text and
  // disables it. Both branches set the button, so a second fill() leaves nothing over from the
  // first.
  if (base::intValue(card.dynamiccount) != 0) {
    dynamicButton->setEnabled(true);
    dynamiccountLabel->setText(card.dynamiccount);
  } else {
    dynamiccountLabel->setText(nameCardInfoTexts::kNoPosts);
    dynamicButton->setEnabled(false);
  }
  infoLabel->setText(base::text::format(nameCardInfoTexts::kNameFormat, card.subject.c_str(), card.hospital.c_str()));
  introductionLabel->setText(card.synopsis.empty() ? std::string(nameCardInfoTexts::kNoSynopsis) : card.synopsis);
}
