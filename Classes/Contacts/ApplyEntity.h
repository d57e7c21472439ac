#pragma once
// One pending friend application received by the signed-in IM account, as the
// application store keeps it until the doctor accepts or ignores it.

#include <memory>
#include <string>
#include <string_view>

#include "base/KeyedArchiver.h"

struct ApplyEntity : base::Archivable {
  std::string applicantUsername;  // "did_" followed by the applicant's doctor identifier
  std::string applicantNick;      // never filled
  std::string reason;             // the applicant's message
  std::string receiverUsername;
  std::string receiverNick;       // never filled
  int style = 0;                  // 0: an application to become friends
  std::string groupId;            // "" for friend applications
  std::string groupSubject;       // "" for friend applications

  static constexpr std::string_view kClassName = "ApplyEntity";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override;
  static std::shared_ptr<ApplyEntity> initWithCoder(const base::Coder& coder);
};
