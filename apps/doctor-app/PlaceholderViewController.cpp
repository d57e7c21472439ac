/*
 * Fills the page once its view has loaded: the version from the settings on a centred label, or
 * nothing but the white background when that version is empty.
 */
#include "PlaceholderViewController.h"

#include "base/Settings.h"
#include "ui/Label.h"
#include "ui/View.h"

void PlaceholderViewController::viewDidLoad() {
  auto page = view();
  page->setBackgroundColor(ui::Color::whiteColor());
  std::string version = base::Settings::shared().version();
  if (version.empty()) return;
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(17));
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setText("Version " + version);
  label->sizeToFit();
  label->setCenter(page->bounds().center());
  page->addSubview(label);
}
