#pragma once
// What other subsystems may open of the question area: its home, the doctor's replies, the
// area's settings, and the department change and quick replies of a question's chat.

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace QuestionsScreens {

// The question area's home.
std::shared_ptr<ui::ViewController> questionArea();
// The home opened by a notice of kind `pushType` (1 or 2), which picks the column it shows.
std::shared_ptr<ui::ViewController> questionAreaFromNotice(int pushType);
// The doctor's replies.
std::shared_ptr<ui::ViewController> myReplies();
// The question area's settings, under the state label `state`.
std::shared_ptr<ui::ViewController> questionAreaSetting(const std::string& state);
// The departments a question can move to.
std::shared_ptr<ui::ViewController> selectDepartment();
// The doctor's quick replies; `forPatient` picks the patients' set; `chosen` gets the text tapped.
std::shared_ptr<ui::ViewController> quickReplies(bool forPatient, std::function<void(const std::string& text)> chosen);

}  // namespace QuestionsScreens
