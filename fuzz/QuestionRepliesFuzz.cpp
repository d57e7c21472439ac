// Arbitrary bytes as the JSON of a question-area reply, read as the menu, a page of any
// list, a list of quick replies of either store, and a question's detail, whose rows are then built for every opener as the detail
// builds them, time rows included. No reply may crash a reading; the rows keep every
// message in order, the question card first, and a time row never follows a time row.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "FuzzSupport.h"
#include "Questions/QuestionActionPanel.h"
#include "Questions/QuestionDetail.h"
#include "Questions/QuestionDetailRows.h"
#include "Questions/QuestionsApi.h"
#include "Questions/QuickReplyModel.h"
#include "base/Value.h"

namespace {

void rows(const QuestionDetail& detail, bool ownReply, const std::string& column) {
  const auto messages = QuestionDetailRows::messages(detail, ownReply, column, "10086");
  if (messages.empty() || !std::holds_alternative<QuestionInfoModel>(messages.front())) std::abort();
  const auto shown = QuestionDetailRows::withTimeRows(messages);
  std::size_t next = 0;
  bool afterTime = false;
  for (const auto& row : shown) {
    const bool time = std::holds_alternative<std::string>(row);
    if (time && afterTime) std::abort();
    afterTime = time;
    if (!time) ++next;
  }
  if (next != messages.size() || afterTime) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& payload = base::member(reply, "data");

  const auto menu = QuestionsApi::Menu::from(payload);
  const base::Value& columns = base::member(payload, "menu");
  if (menu.menu.size() != (columns.is_array() ? columns.size() : 0)) std::abort();
  for (const char* idKey : {"id", "qid"}) {
    for (const char* timeKey : {"createtime", "creatime"}) {
      const auto page = QuestionsApi::pageFrom(payload, idKey, timeKey);
      const base::Value& list = base::member(payload, "data");
      if (page.rows.size() > (list.is_array() ? list.size() : 0)) std::abort();
    }
  }
  for (const char* textKey : {"content", "word"}) {
    const auto texts = QuickReplyModel::listFrom(payload, textKey);
    if (texts.size() > (payload.is_array() ? payload.size() : 0)) std::abort();
  }

  const QuestionDetail detail = QuestionDetail::from(payload);
  if (QuestionActionPanel::itemsFor(detail).size() > 4) std::abort();
  rows(detail, false, "asktome");
  rows(detail, false, "zhuiwen");
  rows(detail, true, "reply");
  return 0;
}
