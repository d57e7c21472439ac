#pragma once
// What the explorer types into a form's inputs: the sample a user types where an input asks
// for it (read from its placeholder and keyboard), the secret of a form's secure inputs, blanks
// as typed and as pasted, blanks drawn by the walk's seed from all that shows nothing, a text
// at length, a search's words padded with white space; and the rule a refusal states, with the
// sample that keeps it.

#include <cstddef>
#include <string>
#include <vector>

#include "ui/Automation.h"

namespace explorer_samples {

// A word the demo's records hold, so that a search finds something.
inline constexpr const char* kWords = "糖尿病";
inline constexpr const char* kName = "张伟";
// A phone a demo account holds, and one that none does, for a phone to bind that the service
// refuses as held.
inline constexpr const char* kPhone = "13800000001";
inline constexpr const char* kFreePhone = "13912345670";
// The same kinds of sample once more, where what stood in the input was the first already.
inline constexpr const char* kOtherWords = "高血压";
inline constexpr const char* kOtherName = "李娜";
// Blanks as a finger types them: spaces, then the return key, which puts a line break where the
// input takes one.
inline constexpr const char* kSpaces = "  ";
// Blanks as pasted text carries them: an ideographic space, a zero-width space and a zero-width
// no-break space (a byte-order mark), none of which shows.
inline constexpr const char* kUnseen = "\u3000\u200B\uFEFF";
// How many characters a drawn blank holds.
inline constexpr int kDrawnLength = 3;

// White space around a search's words, as a finger leaves it: spaces before, ideographic
// spaces after.
std::string padded(const std::string& words);
// Words as a doctor writes them at length: 5,000 characters.
const std::string& longText();
// What a user types where an input asks for it, read from what it shows while empty and the
// keyboard it brings. A secret is never a demo account's own, so typing one logs nobody in.
std::string sampleFor(const ui::automation::InputTraits& input, const std::string& form = {});
// Whether the input takes words (a name, a text), where blanks and a long text are typed.
bool takesWords(const ui::automation::InputTraits& input);

// What a refusal asks of a form's texts, read from its words as a user reads them: a length
// ("请输入20~200个字", "姓名需要输入2~4个汉字", "不能少于20字", "请输入少于等于200字"), the
// kinds of character it takes ("字母", "数字", "汉字"), and that its texts may not be the
// same ("新旧密码不能相同"). A send that closed the form with nothing sent, its sample being what
// stood in the input already, asks for a text that changes it.
struct Rule {
  std::size_t least = 0;
  std::size_t most = 0;  // 0: no bound
  bool letters = false;
  bool digits = false;
  bool han = false;
  bool distinct = false;
  bool changed = false;
  // The phone is bound to an account already: one that none holds goes in its place.
  bool held = false;
  bool any() const { return least || most || letters || digits || han || distinct || changed || held; }
  // This rule with what `other` asks as well.
  Rule with(const Rule& other) const;
  bool operator==(const Rule&) const = default;
};
Rule ruleIn(const std::string& words);
// Whether `text` keeps the rule's length and kinds of character.
bool keeps(const Rule& rule, const std::string& text);
// The sample of an input that keeps the rule: `sample` where it does; else words of its kind
// (the Han characters of a doctor's note, letters and digits for a secret) as long as the rule
// asks. `stood` is what the input held: where the rule asks for a change, a sample other than it.
std::string keeping(const Rule& rule, const std::string& sample, const std::string& stood = {});
// The secret typed into `form`'s secure inputs: the same in all of them (a new password and its
// confirmation), another in each form, so that what a reset form sets is never what a log-in
// form types; with `index`, the secret of that input alone, where the form's may not be the same.
std::string secretFor(const std::string& form, int index = -1);
// Whether a secure input asks for the password of the account logged in (the old password of a
// change, the account's password that confirms an exchange): its placeholder or the words around
// it (`around`, the texts of the panel it stands in) say so. Its sample is the password the walk
// logged in with, or the one it set since.
bool asksOwnPassword(const ui::automation::InputTraits& input, const std::vector<std::string>& around);
// Whether the input asks for the text of the input before it once more (a password confirmed).
bool asksAgain(const ui::automation::InputTraits& input);

}  // namespace explorer_samples
