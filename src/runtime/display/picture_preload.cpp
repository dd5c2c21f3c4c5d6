#include "runtime/display/picture_preload.h"

#include <algorithm>

#include "runtime/core/files.h"
#include "runtime/core/threads.h"

namespace rt {

namespace {

// The format SDL_CreateTextureFromSurface picks for the surface: its own when the renderer
// takes it, else the first that has alpha exactly when the surface does.
Uint32 textureFormatFor(const SDL_Surface& s, const std::vector<Uint32>& formats) {
  if (std::find(formats.begin(), formats.end(), s.format->format) != formats.end()) return s.format->format;
  const bool needAlpha = s.format->Amask != 0 || SDL_HasColorKey(const_cast<SDL_Surface*>(&s));
  for (Uint32 f : formats) {
    if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f) == needAlpha) return f;
  }
  return formats.empty() ? s.format->format : formats.front();
}

SDL_Surface* decodeSurface(const std::string& bytes, const std::shared_future<std::vector<Uint32>>& formats) {
  std::string why;
  SDL_Surface* decoded = decodePicture(bytes, why).release();
  if (!decoded) return nullptr;
  const std::vector<Uint32>& wanted = formats.get();
  // A palette or a colour key is left to SDL, which turns them into alpha its own way.
  if (wanted.empty() || decoded->format->palette || SDL_HasColorKey(decoded)) return decoded;
  const Uint32 format = textureFormatFor(*decoded, wanted);
  if (format == decoded->format->format) return decoded;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, format, 0);
  if (!converted) return decoded;
  SDL_FreeSurface(decoded);
  return converted;
}

// A 4:2:0 JPEG becomes its planes when the renderer takes them. It waits to learn which
// renderer it is; the planes decode in about a third of the RGB pixels' time (4 against 12 ms
// for the turning background), which makes up for the wait.
DecodedPicture decode(const std::filesystem::path& file, const std::shared_future<std::vector<Uint32>>& formats) {
  DecodedPicture out;
  const std::optional<std::string> bytes = readWholeFile(file);
  if (!bytes) return out;
  if (isPlanarJpeg(*bytes) && takesJpegPlanes(formats.get())) out.planes = decodeJpegPlanes(*bytes);
  if (!out.planes) out.surface.reset(decodeSurface(*bytes, formats));
  return out;
}

}  // namespace

PicturePreload::PicturePreload() : formatsKnown_(formats_.get_future().share()) {}

PicturePreload::~PicturePreload() { setTextureFormats({}); }

void PicturePreload::start(const std::filesystem::path& file) {
  if (pending_.contains(file)) return;
  pending_.emplace(file, std::async(kBesideTheLoop, [file, formats = formatsKnown_] {
                     DecodedPicture decoded = decode(file, formats);
                     // SDL frees its per-thread error text only on threads it started itself.
                     SDL_TLSCleanup();
                     return decoded;
                   }));
}

void PicturePreload::setTextureFormats(std::vector<Uint32> formats) {
  if (formatsSet_) return;
  formatsSet_ = true;
  formats_.set_value(std::move(formats));
}

DecodedPicture PicturePreload::take(const std::filesystem::path& file) {
  auto it = pending_.find(file);
  if (it == pending_.end()) return {};
  setTextureFormats({});  // no renderer said which: as decoded
  DecodedPicture decoded = it->second.get();
  pending_.erase(it);
  return decoded;
}

}  // namespace rt
