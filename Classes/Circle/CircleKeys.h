#pragma once
// Names the circle's screens share with each other and with the tests that drive them: tags,
// notifications, user defaults, pictures and analytics events.

namespace CircleKeys {

// The circle screen.
inline constexpr int kRealNameSegmentTag = 1001;
inline constexpr int kAnonymousSegmentTag = 1002;
inline constexpr int kPublishButtonTag = 1000001;
inline constexpr int kDimLayerTag = 100000;
inline constexpr int kPublishPanelTag = 100001;
inline constexpr int kPublishRealNameTag = 10001;
inline constexpr int kPublishAnonymousTag = 10002;
inline constexpr int kProfileAlertTag = 100010;
// The badges: left of the segment box's middle, and at its right edge.
inline constexpr int kRealNameBadgeType = 4;
inline constexpr int kAnonymousBadgeType = 5;
// Which feed the notices list.
inline constexpr int kRealNameNotices = 1;
inline constexpr int kAnonymousNotices = 2;

// Notifications among the circle's screens, with no object.
inline constexpr const char* kDismissPhotoNotification = "dismissPhoto";
inline constexpr const char* kLoginNotification = "login";

// Posted by the real-name feed when a drag begins and ends; the praise names rest meanwhile.
inline constexpr const char* kScrollNotification = "Scroll";
inline constexpr const char* kScrollEndNotification = "ScrollEnd";
// Posted after a friend request went out; user info "pid": the doctor asked.
inline constexpr const char* kAddFriendNotification = "addFriend";
inline constexpr const char* kAddFriendPidKey = "pid";
// Posted once the server took the deletion of a post; user info "id": the post's.
inline constexpr const char* kPostDeletedNotification = "postDeleted";
inline constexpr const char* kPostDeletedIdKey = "id";

// The last list reply of each feed, in the documents folder; the settings' cache clearer
// removes both.
inline constexpr const char* kRealNameCacheFile = "course.plist";
inline constexpr const char* kAnonymousCacheFile = "courseni.plist";

// The feeds.
inline constexpr int kBannerTag = 1001;
inline constexpr int kLoadingOverlayTag = 40000004;
inline constexpr const char* kRealNameMoreImage = "more.png";
inline constexpr const char* kAnonymousMoreImage = "more";
inline constexpr const char* kNoDataImage = "dropWater";

// A feed post's row.
inline constexpr int kPraiseButtonTag = 1001;
inline constexpr int kCommentButtonTag = 1002;
inline constexpr int kShareButtonTag = 1003;
inline constexpr int kOwnPostMarkerTag = 20001;
inline constexpr int kAuthorTag = 20002;
inline constexpr int kNameTag = 20003;
inline constexpr int kAuthorNameTag = 1001;
inline constexpr int kAddresseeNameTag = 1002;
inline constexpr const char* kPraiseImage = "赞.png";
inline constexpr const char* kPraisedImage = "D赞.png";
inline constexpr const char* kCommentImage = "评论.png";
inline constexpr const char* kShareImage = "分享.png";
inline constexpr const char* kBarHighlightImage = "背景-1.png";
inline constexpr const char* kDeleteMarkerImage = "deletePicture1.png";
inline constexpr const char* kFriendMarkerImage = "addpic3.png";
inline constexpr const char* kPhotoPlaceholder = "icon_default.png";
inline constexpr const char* kSmallPraiseImage = "小赞";
inline constexpr const char* kCommentPraiseImage = "z.png";
inline constexpr const char* kCommentPraisedImage = "Dz.png";
inline constexpr const char* kAccentColour = "#0dc3ce";
inline constexpr const char* kPraiseNameEvent = "yqListPraiseName";
inline constexpr const char* kPraiseEvent = "yqListPraise";

// The user default of the doctor's profile flag, written from every counter reply.
inline constexpr const char* kIsDoctorDefault = "is_doctor";

// Pictures.
inline constexpr const char* kPublishImage = "发表";
inline constexpr const char* kPublishRealNameImage = "发表实名动态2";
inline constexpr const char* kPublishRealNameHighlightedImage = "发表实名动态1";
inline constexpr const char* kPublishAnonymousImage = "发表匿名动态2";
inline constexpr const char* kPublishAnonymousHighlightedImage = "发表匿名动态1";
inline constexpr const char* kPanelHighlightImage = "背景-1";
inline constexpr const char* kNewPostDotImage = "信息更新";
inline constexpr const char* kDefaultShareIcon = "default_share_icon";
inline constexpr const char* kDefaultIcon = "icon_default";
inline constexpr const char* kTilePlaceholderImage = "120x120";
inline constexpr const char* kGifBadgeImage = "timeline_image_gif";

// Analytics events.
inline constexpr const char* kPublishRealNameEvent = "Publisheddynamic";
inline constexpr const char* kPublishAnonymousEvent = "Ananonymousdynamic";
inline constexpr const char* kRealNamePageEvent = "realnamedynamic";
inline constexpr const char* kAnonymousPageEvent = "Anonymousdynamic";
inline constexpr const char* kShareEvent = "yqListShare";

// What every share of a post adds to its address.
inline constexpr const char* kShareSuffix = "&share=1";

// Taking part in the feeds.
inline constexpr int kDeletePostAlertTag = 10000;
inline constexpr int kDeleteCommentAlertTag = 10001;
inline constexpr int kDeleteFailedAlertTag = 10002;
inline constexpr int kSendCommentTag = 10001;
inline constexpr int kSeeAllTag = 1;
inline constexpr const char* kSendCommentImage = "btn_comment.png";
inline constexpr const char* kAuthorPhotoEvent = "yqListAuthFace";
inline constexpr const char* kAuthorNameEvent = "yqListAuthName";
inline constexpr const char* kToHomepageEvent = "yqViewListToHomepage";
inline constexpr const char* kCommentNameEvent = "yqListCommentName";
inline constexpr const char* kAddFriendEvent = "yqListAddf";
inline constexpr const char* kRecommendedFriendEvent = "yqRecomAddfriends";
inline constexpr const char* kCommentEvent = "yqListComment";
// The list of the doctors of interest; any other type lists the profile's visitors.
inline constexpr const char* kInterestedType = "1";

// A post's page: sharing it, and its comment bar.
// The picture of a shared post without pictures.
inline constexpr const char* kPageShareIcon = "default_share_icon.png";
inline constexpr const char* kDeleteMarkerHighlightedImage = "deletePicture2.png";

// The notices and the own circle menu.
inline constexpr int kOlderNoticesTag = 1001;
inline constexpr const char* kOlderNoticesEvent = "yqRecomMore";
inline constexpr const char* kOlderNoticesRowEvent = "Forward";
inline constexpr const char* kOwnPostsEvent = "yqHomepageDynamic";
// The list of the doctors who looked at the profile.
inline constexpr const char* kVisitorsType = "2";

}  // namespace CircleKeys
