#pragma once
// What other subsystems may open of the circle: the doctors' posts, a colleague's own posts,
// a post's page, and the publisher that shares a page into the circle; with the circle's
// unread counters for the services tab, and the note the profile editor leaves the circle.

#include <memory>
#include <string>

#include "Circle/RelaNameMode.h"
#include "Circle/messageMode.h"
#include "Tool/ApiAnswer.h"
#include "Tool/KeptForDoctor.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace CircleScreens {

// Posted when a colleague's card closes, so the posts' picture viewer closes with it.
inline constexpr const char* kDismissPhotoNotification = "dismissPhoto";

// The doctors' circle.
std::shared_ptr<ui::ViewController> doctorGroup();
// The posts of the doctor `pid`, under `nickname`, opened from the doctor's card.
std::shared_ptr<ui::ViewController> doctorPosts(const std::string& pid, const std::string& nickname);
// The page of the post `mode`.
std::shared_ptr<ui::ViewController> relaNameDetail(RelaNameMode mode);
// The publisher, holding the shared page (its address, title, id, picture and picture address).
std::shared_ptr<ui::ViewController> publishShare(const std::string& url, const std::string& title,
                                                 const std::string& shareId, std::shared_ptr<const ui::Image> image,
                                                 const std::string& imageUrl);

// The unread notices of both feeds, for the doctor signed in (whose pid must not be empty).
void loadCircleUnread(ApiDone<messageMode> done);
// The profile editor opened: the real-name feed reloads when the circle shows again.
void profileEditorOpened();
// The doctor's own circle menu, titled `title`.
std::shared_ptr<ui::ViewController> mySelff(const std::string& title);

// What the circle keeps of the doctor signed in goes with his session: the unsent posts of
// both kinds (gone from the disk on return) and the profile flag the feeds left. Whether no file
// of the posts is left.
bool forgetDoctor();
// The unsent posts of both kinds, after the file operations asked before it, as `step` moves them
// for the doctor `pid` (KeptForDoctor): kept for him at an end he did not choose, his again when
// he signs in, or gone with his log-out. Whether all of them moved.
bool moveDrafts(KeptForDoctor::Step step, const std::string& pid);
// Whether the doctor `pid` has an unsent post: his session's, or one kept for him.
bool hasDrafts(const std::string& pid);

}  // namespace CircleScreens
