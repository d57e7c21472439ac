#include "Clinic/OrderDecisions.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Clinic/ClinicApi.h"

namespace OrderDecisions {

namespace {

// The order lists' states: waiting, accepted, visited, no-show.
constexpr const char* kWaiting = "1";
constexpr const char* kAccepted = "2";

// Where a decision takes an order: from the list it stands in to the one it leads to (none for
// a refusal, which takes it out of the lists).
struct Move {
  const char* from;
  const char* to;
};

std::optional<Move> moveOf(const std::string& code) {
  if (code == "1") return Move{kWaiting, kAccepted};
  if (code == "2") return Move{kWaiting, nullptr};
  if (code == "3") return Move{kAccepted, "3"};
  if (code == "4") return Move{kAccepted, "4"};
  return std::nullopt;
}

using Found = std::function<void(std::optional<bool> found)>;

// Whether the list of `state` holds the order `orderId`, reading from page `page` on (`seen`
// the ids of the pages before): nothing when a page could not be read, or one repeats what came
// before, so that the list's end cannot be told.
void findFrom(const std::string& state, const std::string& orderId, int page, std::shared_ptr<std::set<std::string>> seen,
              Found found) {
  ClinicApi::orderList(state, page, [state, orderId, page, seen, found](const ApiAnswer<ClinicApi::OrderPage>& answer) {
    if (!answer.isAccepted() || !answer.value().listed) return found(std::nullopt);
    const ClinicApi::OrderPage& orders = answer.value();
    bool fresh = false;
    for (const ReservationPlusListModel& order : orders.rows) {
      if (order.reservationId == orderId) return found(true);
      fresh = seen->insert(order.reservationId).second || fresh;
    }
    const bool ends = orders.rows.size() < static_cast<std::size_t>(ClinicApi::kOrderPageSize) ||
                      static_cast<std::int64_t>(seen->size()) >= orders.total;
    if (ends) return found(false);
    if (!fresh) return found(std::nullopt);
    findFrom(state, orderId, page + 1, seen, found);
  });
}

void findOrder(const std::string& state, const std::string& orderId, Found found) {
  findFrom(state, orderId, 1, std::make_shared<std::set<std::string>>(), std::move(found));
}

// Reads the list of `state`: its holding the order says `there`; not holding it, `elsewhere`
// goes on. A list not read says nothing.
void ask(const std::string& state, const std::string& orderId, SendFate there, std::function<void()> elsewhere,
         std::function<void(KeptSends::Looked)> done) {
  findOrder(state, orderId, [there, elsewhere = std::move(elsewhere), done](std::optional<bool> found) {
    if (!found) return done({});
    if (*found) return done({std::nullopt, there});
    elsewhere();
  });
}

}  // namespace

std::string keyOf(const std::string& orderId) {
  return KeptSends::keyOf("clinic.order\n" + orderId, DoctorInfo::doctorInfo().pid);
}

base::Value fieldsOf(const std::string& code) { return {{"state", code}}; }

KeptSends::Lookup lookup(const std::string& orderId) {
  KeptSends::Lookup lookup;
  // The lists tell by the order's state, not by entries above a mark: nothing is read before a
  // decision goes.
  lookup.marks = false;
  lookup.look = [orderId](const KeptSends::Send& send, std::function<void(KeptSends::Looked)> done) {
    const std::optional<Move> move = moveOf(base::stringMember(send.fields, "state"));
    if (!move) return done({});
    const auto told = [done](SendFate fate) { return [done, fate] { done({std::nullopt, fate}); }; };
    if (move->to)
      // In the list it leads to, taken; still where it stood, not taken.
      return ask(move->to, orderId, SendFate::Taken,
                 [from = std::string(move->from), orderId, told, done] {
                   ask(from, orderId, SendFate::NotTaken, told(SendFate::Unknown), done);
                 },
                 done);
    // A refused order leaves the lists; one accepted meanwhile was decided otherwise.
    ask(kWaiting, orderId, SendFate::NotTaken,
        [orderId, told, done] { ask(kAccepted, orderId, SendFate::Unknown, told(SendFate::Taken), done); }, done);
  };
  return lookup;
}

}  // namespace OrderDecisions
