#include "Contacts/NameCardInfoViewController.h"

#include "ui/Label.h"

void NameCardInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  auto name = ui::Label::create({15, 80, root->bounds().width() - 30, 30});
  name->setFont(ui::Font::systemFont(17));
  name->setText(model_.realname);
  root->addSubview(name);
}
