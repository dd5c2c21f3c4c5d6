#pragma once
// Profile pictures of ranked players: downloaded once per Facebook id into the documents
// folder ("<id>.jpeg") and shown in the ranking rows, the default picture where there is none.
// A download is kept only when it is a whole JPEG or PNG of at most kMaxPhotoBytes and
// kMaxPhotoSide pixels a side; anything else leaves no file.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Group;
class Image;
}  // namespace rt

namespace tessaly {

inline constexpr std::size_t kMaxPhotoBytes = 512 * 1024;
inline constexpr int kMaxPhotoSide = 1024;
inline constexpr const char* kDefaultPhoto = "images/defaultprofile.png";

// A Facebook id that can name a picture file: digits only (at most 32) and not 0.
bool isFacebookPhotoID(std::string_view facebookId);

// Downloads the picture of this id unless it is already kept; `name` serves the log only.
void getFBphoto(const std::string& facebookId, const std::string& name);
// Downloads `url` (HTTPS, or HTTP to this machine) into the documents folder as `fileName`,
// following the redirects of Facebook's picture address, every hop checked like `url`.
// `kind` 1 is the picture of a ranked player, the only kind there is.
void saveFBphoto(const std::string& url, int kind, const std::string& fileName);
// The kept picture of this id, or the default picture, as a square of side `size` with its
// top-left corner at (x, y) in `group`. While the id's download is under way the default
// stands in and gives way to the picture as soon as it is kept.
std::shared_ptr<rt::Image> showFBphoto(const std::string& facebookId, rt::Group* group, double x, double y,
                                       double size);

}  // namespace tessaly
