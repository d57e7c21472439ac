/*
 * Builds the field box and the text field side by side, adds both to the given view and returns
 * them for the screen to keep.
 */
#include "Literature/ArticleSearchRow.h"

#include <utility>

#include "Literature/ArticleFields.h"
#include "Literature/ComboBoxView.h"
#include "Literature/LiteratureTexts.h"
#include "ui/Font.h"
#include "ui/TextField.h"

ArticleSearchRow ArticleSearchRow::build(const std::shared_ptr<ui::View>& view,
                                         std::weak_ptr<ComboBoxViewDelegate> boxDelegate,
                                         std::weak_ptr<ui::TextFieldDelegate> fieldDelegate) {
  namespace fields = ArticleFields;
  ArticleSearchRow row;
  row.fieldBox = ComboBoxView::create({0, 0, fields::kFieldBoxWidth, fields::kBoxHeight});
  row.fieldBox->setBackgroundColor(ui::Color::whiteColor());
  row.fieldBox->arrowImgName = fields::kArrow;
  // A title's position here is its position in kFields, which is how the screen's selectAtIndex
  // finds the key for a chosen index.
  row.fieldBox->titlesList = fields::titles();
  row.fieldBox->delegate = std::move(boxDelegate);
  row.fieldBox->supView = view;
  row.fieldBox->isFir = true;
  // selectAtIndex ignores a box with another tag.
  row.fieldBox->setTag(fields::kFieldBoxTag);
  row.fieldBox->defaultSettings(1);
  view->addSubview(row.fieldBox);

  // Measured once, so the view needs its final width before the call: 375 leaves 275 for the text
  // field beside the box of 100.
  const double width = view->bounds().width();
  row.field = ui::TextField::create({fields::kFieldBoxWidth, 0, width - fields::kFieldBoxWidth, fields::kBoxHeight});
  row.field->setFont(ui::Font::systemFont(14));
  row.field->setPlaceholder(LiteratureTexts::kSearchPlaceholder);
  row.field->setBackgroundColor(ui::Color::whiteColor());
  row.field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
  row.field->setReturnKeyType(ui::ReturnKeyType::Search);
  row.field->setDelegate(std::move(fieldDelegate));
  view->addSubview(row.field);
  return row;
}
