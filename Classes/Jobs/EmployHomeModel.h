#pragma once
// One job offer as the job lists, the job page and the company page know it. Every field is
// text as the service sent it; the lists fill it through JobsApi::jobFrom.

#include <string>

struct EmployHomeModel {
  std::string jobId;
  std::string jobVacancy;           // the title
  std::string jobHospital;          // the employer
  std::string jobHospitalImageUrl;  // the employer's logo
  std::string jobPublishTime;
  std::string saveTime;             // when collected (collected list)
  std::string deliverTime;          // when the resume went out (delivered list)
  std::string jobHtmlUrl;           // the job's page
  std::string jobSaved;             // "0": collected
  std::string jobDelivery;          // "0": delivered
  std::string jobDeliveryState;     // whether the employer looked at the resume (delivered list)
};
