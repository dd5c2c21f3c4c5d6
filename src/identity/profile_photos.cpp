/*
 * Downloads Facebook profile pictures into the documents folder and shows them. getFBphoto builds
 * the address and saveFBphoto fetches it; keepPhoto checks the result before it is written.
 * processFlags.photosDownloading ties this to showFBphoto: its keys are the file names under way,
 * and its values are the images that show the default meanwhile. When a download ends, its entry
 * is removed and those images are pointed at the new file.
 */
#include "identity/profile_photos.h"

#include <filesystem>
#include <utility>

#include "base/diagnostics.h"
#include "base/process_flags.h"
#include "base/settings.h"
#include "runtime/core/files.h"
#include "runtime/display/display.h"
#include "runtime/display/picture_check.h"
#include "runtime/http/http.h"
#include "runtime/http/url_policy.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

constexpr const char* kPhotoSuffix = "/picture";
// Facebook's picture address answers with a redirect to its picture host; a few more hops are
// tolerated, each one checked like the first address.
constexpr int kPhotoRedirects = 3;

std::string photoFileName(const std::string& facebookId) { return facebookId + ".jpeg"; }

bool downloading(const std::string& fileName) { return processFlags.photosDownloading.contains(fileName); }

// Keeps a finished download only when it is a whole picture of an allowed size.
bool keepPhoto(const std::filesystem::path& path, const rt::HttpResponse& response) {
  if (response.transportError()) {
    zprint('f', "Network error - download failed: ", response.error);
    return false;
  }
  if (response.status != 200) {
    zprint('f', "Network error - download failed: status ", response.status);
    return false;
  }
  // A body of exactly 512 * 1024 = 524288 bytes is still accepted. The bytes are checked here and
  // below before anything is written, so a refused picture leaves no file behind.
  if (response.body.size() > kMaxPhotoBytes) {
    zprint('f', "photo of ", response.body.size(), " bytes not kept (larger than ", kMaxPhotoBytes, ")");
    return false;
  }
  if (const std::string problem = rt::checkPicture(response.body, kMaxPhotoSide); !problem.empty()) {
    zprint('f', "photo not kept: ", problem);
    return false;
  }
  if (const std::string problem = rt::writeWholeFileAtomic(path, response.body); !problem.empty()) {
    zprint('f', "photo not saved: ", problem);
    return false;
  }
  zprint('f', "photo saved: ", path.string());
  return true;
}

// The download has ended: the pictures shown meanwhile take the kept file, or stay the default.
void doneDownloading(const std::string& fileName, const std::filesystem::path& path, bool kept) {
  // The entry is taken out whether or not the picture was kept, so that a failed download can be
  // tried again later.
  const auto waiting = processFlags.photosDownloading.extract(fileName);
  if (!kept || waiting.empty()) return;
  for (const auto& shown : waiting.mapped()) {
    // The list does not keep images alive: one whose screen has gone in the meantime can't be
    // locked and is passed over.
    if (auto image = shown.lock()) image->path = path.string();
  }
}

}  // namespace

bool isFacebookPhotoID(std::string_view id) {
  // The id becomes part of a file name and of an address, and digits alone keep slashes and dots
  // out of both. The second test turns away "0" and "000", and "0" is what the Facebook login
  // stores when it gets no id.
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
  // One download per file name at a time. The entry is made before the request is sent, so that a
  // repeated call stops here and showFBphoto can see the picture is on its way.
  if (downloading(fileName)) return;
  processFlags.photosDownloading.try_emplace(fileName);
  zprint('f', "downloading photo (kind ", kind, ") ", url);
  rt::HttpRequest request{.url = url, .followRedirects = kPhotoRedirects, .maxBodyBytes = kMaxPhotoBytes};
  rt::app().http().send(std::move(request), [path = *path, fileName](const rt::HttpResponse& response) {
    // keepPhoto runs first, as an argument, so the file is already written when the waiting images
    // receive its path.
    doneDownloading(fileName, path, keepPhoto(path, response));
  });
}

std::shared_ptr<rt::Image> showFBphoto(const std::string& facebookId, rt::Group* group, double x, double y,
                                       double size) {
  std::string picture = kDefaultPhoto;
  bool arriving = false;
  if (isFacebookPhotoID(facebookId)) {
    const std::string fileName = photoFileName(facebookId);
    const auto path = rt::app().files().pathFor(fileName, rt::Folder::Documents);
    const auto bytes = path ? rt::readWholeFile(*path) : std::nullopt;
    // A file on disk is checked again by the same limits as a download; one that fails them is not
    // shown, and the default picture is used.
    if (bytes && bytes->size() <= kMaxPhotoBytes && rt::checkPicture(*bytes, kMaxPhotoSide).empty()) {
      picture = path->string();
    } else {
      arriving = downloading(fileName);
    }
  }
  const auto side = static_cast<float>(size);
  auto image = rt::app().display().newImage(group, picture, static_cast<float>(x), static_cast<float>(y), side, side);
  image->anchorX = image->anchorY = 0;
  image->name = "photo";
  // The index operator would create a missing entry and make the file look as if it were
  // downloading, so it is used only when the entry was found above.
  if (arriving) processFlags.photosDownloading[photoFileName(facebookId)].push_back(image);
  return image;
}

}  // namespace tessaly
