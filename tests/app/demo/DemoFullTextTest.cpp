// The demo's literature record page and paid full text: the record with its abstract and
// collected state, the cost from the points ledger, the Wanfang binding checked with the
// demo's key, the server's own charge, the five free minutes and the documents it serves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Tool/RSAEncryptor.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "demo/DemoLiterature.h"
#include "demo/DemoMine.h"
#include "demo/DemoStore.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// Calls the reply methods of a literature service directly, with form pairs in and values out, so
// no HTTP server takes part. The service shares one store with the points ledger in mine, which
// lets a test trigger a download through one object and read the balance from the other. The usual
// path is cost, then down, then fullText, whose file, pay and uid parameters match those in the
// address that down returns. Binding an account through bind changes what cost and fullText answer
// for the same uid.
class DemoFullTextTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: the store needs the sandbox home, mine needs the
  // store, and literature needs both, so reordering them would hand over things not yet built.
  testing_support::Sandbox sandbox;
  // This is 01:30 UTC on 2025-03-14, the same day that the ledger's fixed date function returns.
  testing_support::ManualClockScope clock{1741915800};
  std::filesystem::path folder = base::Bundle::main().resourcePath() / "demo";
  std::shared_ptr<DemoStore> store = std::make_shared<DemoStore>(base::paths::home() / DemoStore::kFileName, "http://x/");
  std::shared_ptr<DemoMine> mine = std::make_shared<DemoMine>(store, [] { return std::string("2025-03-14"); });
  DemoLiterature literature{folder, "http://h/", store, mine,
                            base::files::read(folder / "demo-only-rsa-private.pem").value_or("")};

  Value cost(const std::string& uid = "10086") {
    return literature.costReply({{"a", "literature"}, {"m", "zpDown_detail"}, {"id", "qk-demo-001"}, {"uid", uid}});
  }
  // With points set, the request carries the points fields; without them it asks for payment by
  // the bound Wanfang account. The 99999 and the free flag are deliberately unlike the real cost,
  // so a charge of 10 shows that neither was used.
  Value down(bool points, const std::string& uid = "10086") {
    net::form::Pairs parameters{{"id", "qk-demo-001"}, {"uid", uid}, {"DBID", "WF_QK"}};
    if (points) parameters.insert(parameters.end(), {{"point", "99999"}, {"free", "1"}, {"type", "qovn"}});
    return literature.downReply(parameters);
  }
  Value bind(const std::string& name, const std::string& password) {
    return literature.boundReply(
        {{"uid", "10086"}, {"wname", name}, {"wkey", RSAEncryptor::encryptString(password).value_or("")}});
  }
};

TEST_F(DemoFullTextTest, TheRecordCarriesItsAbstractFullTextAndCollectedState) {
  Value record = literature.detailReply({{"uid", "10086"}, {"id", "qk-demo-001"}});
  EXPECT_EQ(record["code"], 0);
  EXPECT_EQ(record["Title"], "2型糖尿病患者血糖管理研究进展");
  EXPECT_TRUE(record["Abstract"].get<std::string>().starts_with("目的："));
  EXPECT_EQ(record["HasOriginalDoc"], 1);
  EXPECT_EQ(record["info"], "未收藏");
  // Neither this request nor the next has a uid, so the record can be read without a doctor; an id
  // with no record answers code 1.
  EXPECT_EQ(literature.detailReply({{"id", "qk-demo-006"}})["HasOriginalDoc"], 0);
  EXPECT_EQ(literature.detailReply({{"id", "nothing"}})["code"], 1);

  EXPECT_EQ(literature.collectReply({{"uid", "10086"}, {"lid", "qk-demo-001"}, {"type", "ins"}})["code"], 0);
  EXPECT_EQ(literature.detailReply({{"uid", "10086"}, {"id", "qk-demo-001"}})["info"], "已收藏");
  EXPECT_EQ(literature.detailReply({{"uid", "10088"}, {"id", "qk-demo-001"}})["info"], "未收藏");
  EXPECT_EQ(literature.collectReply({{"uid", "10086"}, {"lid", "qk-demo-001"}, {"type", "del"}})["code"], 0);
  EXPECT_EQ(literature.detailReply({{"uid", "10086"}, {"id", "qk-demo-001"}})["info"], "未收藏");
  EXPECT_EQ(literature.collectReply({{"lid", "qk-demo-001"}, {"type", "ins"}})["code"], 1);
}

TEST_F(DemoFullTextTest, APointsDownloadChargesTheServersCostOnceInFiveMinutes) {
  // The whole reply is compared, so types count too: point is a string while koufen is a number.
  // Type 1 means the next download is charged, type 2 that it falls in the free minutes.
  EXPECT_EQ(cost(), (Value{{"code", 0}, {"msg", "未绑定"}, {"point", "350"}, {"koufen", 10}, {"type", 1}}));
  Value reply = down(true);
  EXPECT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["xurl"], "http://h/wf/fulltext?file=qk-demo-001&db=WF_QK&pay=points&uid=10086");
  EXPECT_EQ(reply["wurl"], "");
  EXPECT_EQ(mine->points("10086"), 340) << "the server's 10, not the points sent";
  EXPECT_EQ(cost()["type"], 2);
  // The repeat succeeds but leaves the balance at 340, since it comes within the 300 seconds after
  // the charge.
  EXPECT_EQ(down(true)["code"], 0);
  EXPECT_EQ(mine->points("10086"), 340);
  // One second past the 300, so the next download is charged again: 340 - 10 = 330.
  clock.advance(301);
  EXPECT_EQ(cost()["type"], 1);
  EXPECT_EQ(down(true)["code"], 0);
  EXPECT_EQ(mine->points("10086"), 330);
}

TEST_F(DemoFullTextTest, TooFewPointsOrNoBoundAccountIsRefused) {
  ASSERT_EQ(mine->points("10088"), 5) << "the second demo doctor starts short of a download's 10";
  // A balance of 5 cannot cover the cost of 10; the refusal must also leave the 5 untouched rather
  // than take part of it.
  EXPECT_EQ(down(true, "10088")["code"], 1);
  EXPECT_EQ(mine->points("10088"), 5);
  // Doctor 10086 has points enough, but this request asks for the bound account and none is bound
  // yet.
  EXPECT_EQ(down(false)["code"], 1);
  EXPECT_EQ(down(true, "")["code"], 1);
}

TEST_F(DemoFullTextTest, BindingChecksTheDecryptedPasswordAndTheBalanceDecidesTheDocument) {
  EXPECT_EQ(bind("wf_demo", "wrong")["code"], 1);
  EXPECT_EQ(bind("someone", "wanfang123")["code"], 1);
  EXPECT_EQ(literature.boundReply({{"uid", "10086"}, {"wname", "wf_demo"}, {"wkey", "wanfang123"}})["code"], 1)
      << "a password in clear is no password";
  // The three refused attempts must not have left a binding behind.
  EXPECT_EQ(cost()["msg"], "未绑定");

  EXPECT_EQ(bind("ｗｆ＿ｄｅｍｏ", "ｗａｎｆａｎｇ１２３")["code"], 1) << "a password goes as typed";
  // Here only the name is full-width, with an ideographic space in front, and it is accepted.
  // Together with the refusal above, this shows that the name is normalised before it is compared
  // and the password is not.
  const Value bound = bind("\u3000ｗｆ＿ｄｅｍｏ", "wanfang123");
  EXPECT_EQ(bound["code"], 0);
  EXPECT_EQ(bound["massags"], "绑定成功");
  EXPECT_EQ(cost()["msg"], "已绑定");
  const Value reply = down(false);
  EXPECT_EQ(reply["wurl"], "http://h/wf/fulltext?file=qk-demo-001&db=WF_QK&pay=wanfang&uid=10086");
  // Paying by the bound account leaves the points ledger at its starting 350.
  EXPECT_EQ(mine->points("10086"), 350);
  EXPECT_EQ(literature.fullText({{"file", "qk-demo-001"}, {"pay", "wanfang"}, {"uid", "10086"}}),
            folder / DemoLiterature::kFullTextFile);

  // Binding a second account for the same uid replaces the first, so the same request now gives
  // another document.
  EXPECT_EQ(bind("wf_empty", "wanfang123")["code"], 0);
  const auto failed = literature.fullText({{"file", "qk-demo-001"}, {"pay", "wanfang"}, {"uid", "10086"}});
  ASSERT_TRUE(failed);
  // A failed payment is still served as a file, whose content is the failure text, so a caller
  // cannot tell it from a document by the presence of a path alone.
  EXPECT_EQ(base::files::read(*failed), "交易失败");
  // With pay set to points the bound account's balance plays no part, so the full text comes back
  // even while wf_empty is bound.
  EXPECT_EQ(literature.fullText({{"file", "qk-demo-001"}, {"pay", "points"}, {"uid", "10086"}}),
            folder / DemoLiterature::kFullTextFile);
  EXPECT_FALSE(literature.fullText({{"file", "../etc/passwd"}, {"pay", "points"}}));
}

}  // namespace
