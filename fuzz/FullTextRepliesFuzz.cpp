// Arbitrary bytes as the replies of a literature record's page and its paid full text: the
// detail, the cost, the binding and the download replies, each read as its screen reads it,
// and the same bytes as the body of the Wanfang balance check. No reply may crash the
// reading; a refusal carries a text to show; a binding is accepted only as "绑定成功"; the
// bar title never exceeds eleven characters; a download address yields either no file
// name or one that stays in the download folder; only the exact body "交易失败" stops a
// download.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "Literature/LiteratureApi.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/MedicineViewController.h"
#include "Tool/ApiReply.h"
#include "base/Text.h"
#include "base/Value.h"

namespace {

template <typename T>
void checkRefusal(const ApiAnswer<T>& answer, const base::Value& reply) {
  if (answer.isFailed()) std::abort();
  if (answer.isRefused() && answer.text().empty() && !ApiReply::hasCode(reply)) std::abort();
}

void checkAddress(const std::string& url) {
  auto name = LiteratureScreens::downloadFileName(url);
  if (name && (name->find('/') != std::string::npos || !name->starts_with("id=") || !name->ends_with(".pdf")))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string bytes(fuzz::text(data, size));
  if (LiteratureApi::isTransactionFailure(bytes) != (bytes == "交易失败")) std::abort();
  const base::Value reply = fuzz::reply(bytes);
  if (reply.is_discarded()) return 0;

  const auto detail = LiteratureApi::detailFrom(reply);
  checkRefusal(detail, reply);
  if (detail.isAccepted()) {
    if (!detail.value()) std::abort();
    const articleDetailMode& record = *detail.value();
    if (base::text::utf16Length(MedicineViewController::barTitle(record.Title)) > 11) std::abort();
    if (record.DBID == "WF_NSTL" && record.offersFullText()) std::abort();
  }

  const auto cost = LiteratureApi::costFrom(reply);
  checkRefusal(cost, reply);
  if (cost.isAccepted()) {
    base::intValue(cost.value().point);
    base::intValue(cost.value().koufen);
    base::intValue(cost.value().type);
  }

  const auto bound = LiteratureApi::boundFrom(reply);
  if (bound.isFailed()) std::abort();
  if (bound.isAccepted() && (bound.value() != LiteratureApi::kBound || ApiReply::code(reply) != 0)) std::abort();

  const auto addresses = LiteratureApi::addressesFrom(reply);
  checkRefusal(addresses, reply);
  if (addresses.isAccepted()) {
    checkAddress(addresses.value().xurl);
    checkAddress(addresses.value().wurl);
  }
  return 0;
}
