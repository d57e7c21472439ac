#pragma once
// The online clinic of the embedded demo server: the services tab's banners, from their
// reply file with the demo server's own addresses filled in (DemoStore::kRootMark), and the
// state of each demo doctor's clinic services ("zhensuo"), kept with everything a doctor
// changes here in the demo's store (section "clinic") before the change is answered as taken,
// so a later run goes on from them. The first demo doctor has every service open; the second has none open yet
// and was refused the family doctor; the expert's phone doctor is under review and nothing
// else is open; a doctor the demo does not know has none open yet.
// The appointment-slot orders ("ordermenu", "orderlist") are kept too: the
// first doctor has twelve waiting, two accepted (one confirmed by the patient), one visited
// and one no-show; the others have none. A doctor's decision on an order ("ordersub") moves
// it: agreed to, it is accepted and confirmed; refused, it is gone; then visited or a no-show.
// An application ("subscribe") puts the doctor's appointment slots under review. The first
// doctor's stored settings ("yuyuedoc") name a treatment range, a ticket way, the two choices
// and three clinic half-days; the others have none. The stop-diagnosis notices ("stoplist",
// "addstop") are kept, newest first.
// The family doctor's form ("form_exec") allows weekly fees of 10 to 50 and monthly fees of
// 100 to 200 and a discount to both doctors; the first doctor's form also carries its fees
// (30 and 150), message, diseases, answer hours and an offer (20 places at 8折 through the
// first quarter of 2027). An application (with `week`) puts the family doctor under review;
// an offer ("open_free_or_discount") is kept.
// The first doctor's family-doctor orders ("service_list"): three in service (a week, a
// month and a free one) and two served (a discounted and a single one); its evaluations
// ("doctor_comment"): an overall 4.5, better than 85% of doctors, and three evaluations
// written 30 minutes, 5 hours and 3 days before the request. The others have none.
// The first doctor's phone-doctor orders ("orderlist" of the phone doctor) are twelve
// waiting, one under way, two done and one cancelled; the others have none.
// The offer is answered as it stands ("get_discount"). The first doctor's phone-doctor
// settings ("phonedoc") name two telephones, the 20-minute fee, two Monday slots and one on
// Thursday, and a description; another doctor's are what its application stored.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "base/KeyValue.h"
#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoSession;
class DemoStore;

class DemoClinic {
 public:
  static constexpr const char* kStateRoute = "club/yuyueApp.interface.php?command=zhensuo";
  static constexpr const char* kBannerRoute = "club/doctorApp.interface.php?command=banner";
  static constexpr const char* kOrderMenuRoute = "club/yuyueApp.interface.php?command=ordermenu";
  static constexpr const char* kOrderListRoute = "club/yuyueApp.interface.php?command=orderlist";
  static constexpr const char* kOrderSubRoute = "club/yuyueApp.interface.php?command=ordersub";
  static constexpr const char* kSubscribeRoute = "club/yuyueApp.interface.php?command=subscribe";
  static constexpr const char* kSettingsRoute = "club/yuyueApp.interface.php?command=yuyuedoc";
  static constexpr const char* kStopListRoute = "club/yuyueApp.interface.php?command=stoplist";
  static constexpr const char* kAddStopRoute = "club/yuyueApp.interface.php?command=addstop";
  static constexpr const char* kFamilyFormRoute = "family/open.interface.php?func=form_exec";
  static constexpr const char* kFamilyOfferRoute = "family/open.interface.php?func=open_free_or_discount";
  static constexpr const char* kPhoneFeeRoute = "club/phoneApp.interface.php?command=doctime";
  static constexpr const char* kPhoneSaveRoute = "club/phoneApp.interface.php?command=phonedoc_save";
  static constexpr const char* kFamilyOrdersRoute = "family/family.interface.php?a=service_list";
  static constexpr const char* kFamilyCommentsRoute = "family/family.interface.php?a=doctor_comment";
  static constexpr const char* kPhoneOrderListRoute = "club/phoneApp.interface.php?command=orderlist";
  static constexpr const char* kFamilyDiscountRoute = "family/open.interface.php?func=get_discount";
  static constexpr const char* kPhoneSettingsRoute = "club/phoneApp.interface.php?command=phonedoc";

  // The store's section: each doctor's services, orders, notices, offer and application.
  static constexpr const char* kSection = "clinic";

  struct State {
    int dati = 0;
    int yuyue = 0;
    int phone = 0;
    int family = 0;
    static auto fields() {
      return std::tuple(base::kv::field("dati", &State::dati), base::kv::field("yuyue", &State::yuyue),
                        base::kv::field("phone", &State::phone), base::kv::field("family", &State::family));
    }
  };

  // What the doctors changed is kept in `store` (for this object alone without one).
  explicit DemoClinic(std::shared_ptr<DemoStore> store = nullptr);

  // Answers the clinic routes of `server` with a demo clinic kept in `store`; what is a doctor's
  // own is answered for a doctor `session` knows signed in, anybody else gets the log-in's
  // refusal.
  static void install(net::DemoServer& server, const DemoSession& session, std::shared_ptr<DemoStore> store);
  // The reasons of the stop-diagnosis notices of the doctor `pid`, newest first, as `store` keeps them.
  static std::vector<std::string> keptStopsOf(const DemoStore& store, const std::string& pid);

  // The banner reply file of `folder` with its addresses on `rootURL` ("http://127.0.0.1:PORT/"),
  // read afresh; null when there is none.
  static base::Value bannerReply(const std::filesystem::path& folder, const std::string& rootURL);

  // The reply to "zhensuo" for the doctor `userid`. Runs on the server's threads.
  base::Value stateReply(const net::form::Pairs& parameters);
  // The order states, the same for every doctor.
  static base::Value orderMenuReply();
  // A page of the doctor's orders in a state (`state`, `page` from 1, `pagesize`), with `total`.
  base::Value orderListReply(const net::form::Pairs& parameters);
  // The doctor's decision `state` on order `order_id`.
  base::Value orderSubReply(const net::form::Pairs& parameters);
  // An application for the appointment slots: under review from now on.
  base::Value subscribeReply(const net::form::Pairs& parameters);
  // The doctor's stored appointment-slot settings.
  static base::Value settingsReply(const net::form::Pairs& parameters);
  // The first `pagesize` of the doctor's notices, newest first.
  base::Value stopListReply(const net::form::Pairs& parameters);
  // A new notice from `starttime` to `endtime` for `reason`; all three must be given.
  base::Value addStopReply(const net::form::Pairs& parameters);
  // The family doctor's form for `uid`, or, with `week`, its application.
  base::Value familyFormReply(const net::form::Pairs& parameters);
  // A free (`discount` 0) or discounted offer of the family doctor, kept for the run.
  base::Value familyOfferReply(const net::form::Pairs& parameters);
  // The phone doctor's fee options, the same for every doctor.
  static base::Value phoneFeeReply();
  // A phone-doctor application: kept as sent, and the service under review from now on.
  base::Value phoneSaveReply(const net::form::Pairs& parameters);
  // A page (`page` from 1) of the family-doctor orders of `id` in `type` ("1" in service,
  // "-1" served).
  static base::Value familyOrdersReply(const net::form::Pairs& parameters);
  // A page of the family-doctor evaluations of `id`, dated from `now` (seconds since 1970).
  static base::Value familyCommentsReply(const net::form::Pairs& parameters, double now);
  // A page of the doctor's phone-doctor orders in a state (`state`, `page` from 1,
  // `pagesize`), under `list`, with `total`.
  static base::Value phoneOrderListReply(const net::form::Pairs& parameters);
  // The offer of the family doctor `uid`: its places, discount and days; refused without one.
  base::Value familyDiscountReply(const net::form::Pairs& parameters);
  // The phone-doctor settings of `userid`; refused for a doctor who never applied.
  base::Value phoneSettingsReply(const net::form::Pairs& parameters);

  // A route that changes what a doctor has: its reply, kept before it is answered as taken;
  // one the store cannot take is undone and answered DemoStore::notKept().
  base::Value changed(base::Value (DemoClinic::*reply)(const net::form::Pairs&), const net::form::Pairs& parameters);

 private:
  struct Order {
    int state = 0;
    base::Value row;
    static auto fields() {
      return std::tuple(base::kv::field("state", &Order::state), base::kv::field("row", &Order::row));
    }
  };
  // Every doctor's clinic, by pid.
  struct Kept {
    std::map<std::string, base::Value> offersByDoctor;
    std::map<std::string, State> byDoctor;
    std::map<std::string, std::vector<Order>> ordersByDoctor;
    std::map<std::string, std::vector<base::Value>> stopsByDoctor;
    std::map<std::string, base::Value> phoneApplications;
  };
  // Writes kept_ to the store; false when it cannot be written. Under mutex_.
  bool keep() const;

  std::shared_ptr<DemoStore> store_;
  std::mutex mutex_;
  // Over each change, from its reading to its keeping.
  std::mutex changeMutex_;
  Kept kept_;
};
