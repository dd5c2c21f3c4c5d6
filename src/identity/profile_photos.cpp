#include "identity/profile_photos.h"

#include <algorithm>

#include "base/diagnostics.h"
#include "base/settings.h"
#include "base/variables.h"
#include "runtime/core/files.h"
#include "runtime/display/display.h"
#include "runtime/display/picture_check.h"
#include "runtime/http/http.h"
#include "runtime/http/url_policy.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

constexpr const char* kPhotoSuffix = "/picture";

std::string photoFileName(const std::string& facebookId) { return facebookId + ".jpeg"; }

bool downloading(const std::string& fileName) {
  const auto& list = processFlags.photosDownloading;
  return std::find(list.begin(), list.end(), fileName) != list.end();
}

void doneDownloading(const std::string& fileName) { std::erase(processFlags.photosDownloading, fileName); }

// Keeps a finished download only when it is a whole picture of an allowed size.
void keepPhoto(const std::filesystem::path& path, const rt::HttpResponse& response) {
  if (response.transportError()) {
    zprint('f', "Network error - download failed: ", response.error);
    return;
  }
  if (response.status != 200) {
    zprint('f', "Network error - download failed: status ", response.status);
    return;
  }
  if (response.body.size() > kMaxPhotoBytes) {
    zprint('f', "photo of ", response.body.size(), " bytes not kept (larger than ", kMaxPhotoBytes, ")");
    return;
  }
  if (const std::string problem = rt::checkPicture(response.body, kMaxPhotoSide); !problem.empty()) {
    zprint('f', "photo not kept: ", problem);
    return;
  }
  if (const std::string problem = rt::writeWholeFileAtomic(path, response.body); !problem.empty()) {
    zprint('f', "photo not saved: ", problem);
    return;
  }
  zprint('f', "photo saved: ", path.string());
}

}  // namespace

bool isFacebookPhotoID(std::string_view id) {
  if (id.empty() || id.size() > 32 || id.find_first_not_of("0123456789") != std::string_view::npos) return false;
  return id.find_first_not_of('0') != std::string_view::npos;
}

void getFBphoto(const std::string& facebookId, const std::string& name) {
  if (!isFacebookPhotoID(facebookId)) {
    zprint('f', "no photo for the id '", facebookId, "' of ", name);
    return;
  }
  const std::string fileName = photoFileName(facebookId);
  const auto path = rt::app().files().pathFor(fileName, rt::Folder::Documents);
  if (path && std::filesystem::exists(*path)) {
    zprint('f', "Photo already exists ", facebookId);
    return;
  }
  saveFBphoto(settings().text("facebookPhotoPrefix") + facebookId + kPhotoSuffix, 1, fileName);
}

void saveFBphoto(const std::string& url, int kind, const std::string& fileName) {
  if (const std::string refused = rt::refuseUrl(url); !refused.empty()) {
    zprint('f', "photo not asked for: ", refused);
    return;
  }
  const auto path = rt::app().files().pathFor(fileName, rt::Folder::Documents);
  if (!path) {
    zprint('f', "photo file name refused: ", fileName);
    return;
  }
  if (downloading(fileName)) return;
  processFlags.photosDownloading.push_back(fileName);
  zprint('f', "downloading photo (kind ", kind, ") ", url);
  rt::app().http().get(url, [path = *path, fileName](const rt::HttpResponse& response) {
    doneDownloading(fileName);
    keepPhoto(path, response);
  });
}

std::shared_ptr<rt::Image> showFBphoto(const std::string& facebookId, rt::Group* group, double x, double y,
                                       double size) {
  std::string picture = kDefaultPhoto;
  if (isFacebookPhotoID(facebookId)) {
    const auto path = rt::app().files().pathFor(photoFileName(facebookId), rt::Folder::Documents);
    const auto bytes = path ? rt::readWholeFile(*path) : std::nullopt;
    if (bytes && bytes->size() <= kMaxPhotoBytes && rt::checkPicture(*bytes, kMaxPhotoSide).empty()) {
      picture = path->string();
    }
  }
  const auto side = static_cast<float>(size);
  auto image = rt::app().display().newImage(group, picture, static_cast<float>(x), static_cast<float>(y), side, side);
  image->anchorX = image->anchorY = 0;
  image->name = "photo";
  return image;
}

}  // namespace tessaly
