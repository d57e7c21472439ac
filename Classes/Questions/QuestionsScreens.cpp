/*
 * Builds the question area's screens for callers that see only ui::ViewController, so the concrete
 * classes are named here and not in the header. Each function creates its controller through
 * AllocDeallocViewController and sets what it was given before returning, so those values are in
 * place before the caller can show the screen. None of them pushes or presents anything; that is
 * left to the caller.
 */
#include "Questions/QuestionsScreens.h"

#include "Questions/MyReplyListViewController.h"
#include "Questions/QuestionAreaQuickReplyViewController.h"
#include "Questions/QuestionAreaSettingViewController.h"
#include "Questions/QuestionAreaViewController.h"
#include "Questions/QuestionSelectDepartmentViewController.h"
#include "Questions/QuestionsKeys.h"
#include "Tool/AllocDeallocViewController.h"

namespace QuestionsScreens {

std::shared_ptr<ui::ViewController> questionArea() {
  return AllocDeallocViewController::create<QuestionAreaViewController>();
}

std::shared_ptr<ui::ViewController> questionAreaFromNotice(int pushType) {
  auto home = AllocDeallocViewController::create<QuestionAreaViewController>();
  home->setPushType(pushType);
  return home;
}

std::shared_ptr<ui::ViewController> myReplies() {
  return AllocDeallocViewController::create<MyReplyListViewController>();
}

std::shared_ptr<ui::ViewController> questionAreaSetting(const std::string& state) {
  auto page = AllocDeallocViewController::create<QuestionAreaSettingViewController>();
  page->setState(state);
  return page;
}

std::shared_ptr<ui::ViewController> selectDepartment() {
  return AllocDeallocViewController::create<QuestionSelectDepartmentViewController>();
}

std::shared_ptr<ui::ViewController> quickReplies(bool forPatient, std::function<void(const std::string& text)> chosen) {
  auto replies = AllocDeallocViewController::create<QuestionAreaQuickReplyViewController>();
  // QuickReplyStore::forOrigin compares with this exact text; another origin, or none, means the
  // question-area templates.
  if (forPatient) replies->setWhereFrom(QuestionsKeys::kPatientOrigin);
  replies->setBack(std::move(chosen));
  return replies;
}

}  // namespace QuestionsScreens
