/*
 * Gathers the fixed strings of the job screens as compile-time constants, inline so that every
 * source including them shares one definition. The general texts sit in JobsTexts, which is
 * reopened at the end, and those of the advanced search in the nested HighSearch. Screens combine
 * some of them with data: dates and counts are appended to the prefixes, and a link's address is
 * tested against a link end. Changing such a constant therefore changes behaviour or layout, not
 * only wording.
 */
#pragma once
// What the job centre's screens say, and the pictures and names they show.

namespace JobsTexts {

inline constexpr const char* kHomeTitle = "招聘中心";
inline constexpr const char* kCenterTitle = "我的简历";
inline constexpr const char* kHighSearchTitle = "编辑搜索条件";
inline constexpr const char* kJobTitle = "职位详情";
inline constexpr const char* kCompanyTitle = "企业详情";

inline constexpr const char* kSearchFlag = "employ";
inline constexpr const char* kSearchPlaceholder = "搜索";
inline constexpr const char* kHighSearchButton = "高级搜索";
inline constexpr const char* kPublished = "发布日期:";

// Shown when a delivery request fails, and when refreshing the collected jobs or fetching more of
// them fails.
inline constexpr const char* kRequestFailed = "网络连接失败";
// Shown when a collect or un-collect request fails, both on the job page and in the collected
// list.
inline constexpr const char* kCollectFailed = "网络连接异常";
inline constexpr const char* kCompanyJobFailed = "网络异常";
// This and the next text are hints for an accepted reply; the kind of request that was sent picks
// between them.
inline constexpr const char* kCollected = "收藏成功";
inline constexpr const char* kUncollected = "取消收藏";
inline constexpr const char* kDelivered = "您的简历已投递成功，请静候佳音";
inline constexpr const char* kDeliver = "投递简历";
// The deliver button's title in its disabled state, so disabling the button is what brings this
// text up.
inline constexpr const char* kDeliverDone = "已投递";

// Pictures.
inline constexpr const char* kCenterImage = "employCenterMy";
inline constexpr const char* kLogoPlaceholder = "placeholder";
// Goes with the collect state "0"; any other state shows the next picture.
inline constexpr const char* kCollectedImage = "collected_btn_selected";
inline constexpr const char* kNotCollectedImage = "collected_btn_normal";
// What the picture buttons are called for those who cannot see them.
inline constexpr const char* kCenterLabel = "我的简历";
inline constexpr const char* kCollectLabel = "收藏";

// Analytics events.
inline constexpr const char* kCollectEvent = "zwcollection";
// Sent at every touch of the deliver button, before the log-in check, so touches by visitors are
// counted too.
inline constexpr const char* kDeliverEvent = "resume";

// The ends of the links in the job and company pages.
inline constexpr const char* kCompanyLinkEnd = "&enter";
inline constexpr const char* kJobLinkEnd = "&detail";

}  // namespace JobsTexts

// ---- The advanced job search: conditions, pickers and results ----
namespace JobsTexts::HighSearch {

inline constexpr const char* kResultTitle = "高级搜索";
inline constexpr const char* kNoLimit = "不限";
inline constexpr const char* kSearchButton = "搜索";
// Differs from JobsTexts::kPublished by the space after the colon. Inside HighSearch this name
// hides the outer one, so an unqualified use there takes this text.
inline constexpr const char* kPublished = "发布日期: ";
inline constexpr const char* kNoJobs = "抱歉，暂无相关职位";
inline constexpr const char* kNoMoreData = "没有多余数据";
inline constexpr const char* kWorkPlace = "工作地点";
inline constexpr const char* kPosition = "职位类别";
inline constexpr const char* kSalary = "薪资范围";
inline constexpr const char* kStudy = "学历要求";
inline constexpr const char* kWorkYear = "工作年限";
inline constexpr const char* kWorkType = "工作性质";
inline constexpr const char* kEnterprise = "企业性质";

// The lists the pickers show.
inline constexpr const char* kProvinceList = "province_employ.plist";
inline constexpr const char* kCityList = "city_employ.plist";
inline constexpr const char* kGroupList = "position_one.plist";
inline constexpr const char* kPositionList = "position_two.plist";
inline constexpr const char* kSubPositionList = "position_three.plist";
inline constexpr const char* kSalaryList = "salary.plist";
inline constexpr const char* kStudyList = "study.plist";
inline constexpr const char* kWorkYearList = "workyear.plist";
inline constexpr const char* kWorkTypeList = "worktype.plist";
inline constexpr const char* kEnterpriseList = "workstate.plist";

// Pictures.
inline constexpr const char* kSaveImage = "save_btn";
inline constexpr const char* kChosenImage = "selectedBg";

// Analytics events: the search, and the position group saved.
inline constexpr const char* kSearchEvent = "zpsearch";
inline constexpr const char* kMedicalEvent = "ylws";
inline constexpr const char* kPharmacyEvent = "yx";

}  // namespace JobsTexts::HighSearch

// My job centre, collected and delivered jobs.
namespace JobsTexts {

inline constexpr const char* kResumeRow = "简历";
inline constexpr const char* kResumeStateRow = "简历状态";
// Also the title of the collected jobs screen, so rewording it renames that screen.
inline constexpr const char* kCollectedRow = "收藏的职位";
inline constexpr const char* kDeliveredRow = "投递的职位";
inline constexpr const char* kVisible = "企业可见";
inline constexpr const char* kHidden = "企业不可见";
inline constexpr const char* kNoResume = "您还没有完整简历，手机编辑简历太费劲，还是去电脑上编辑吧";
inline constexpr const char* kAttentionTitle = "我关注的企业";
// The number goes between this and kCountSuffix without spaces: a count of 12 reads "共12个职位".
inline constexpr const char* kCountPrefix = "共";
inline constexpr const char* kCountSuffix = "个职位";
// The placeholder text of the collected jobs screen, seen when an answer or a removal leaves no
// rows.
inline constexpr const char* kNoCollected = "暂无收藏的职位";
inline constexpr const char* kNoDelivered = "暂无投递的职位";
inline constexpr const char* kNoViewed = "暂无被查看的职位";
// The day is appended straight after the colon, as it is for kDeliveredOn; a space wanted between
// them would have to be added here.
inline constexpr const char* kSavedOn = "收藏日期:";
inline constexpr const char* kDeliveredOn = "投递日期:";
// The title of the button that confirms the removal of a row.
inline constexpr const char* kDelete = "删除";
inline constexpr const char* kAllFilter = "全部";
inline constexpr const char* kViewedFilter = "被查看";
inline constexpr const char* kResumeImage = "cardHolder";
inline constexpr const char* kResumeStateImage = "myResumeState";
inline constexpr const char* kCollectedListImage = "mySaveResume";
inline constexpr const char* kDeliveredImage = "myDeliverResume";
inline constexpr const char* kRowArrowImage = "more_arrow";

}  // namespace JobsTexts
