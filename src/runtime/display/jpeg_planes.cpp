#include "runtime/display/jpeg_planes.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace rt {

namespace {

using Decompressor = std::unique_ptr<void, decltype(&tjDestroy)>;

struct Header {
  int width = 0, height = 0;
};

std::optional<Header> planarHeader(tjhandle tj, std::string_view file) {
  if (file.size() < 4 || static_cast<unsigned char>(file[0]) != 0xFF || static_cast<unsigned char>(file[1]) != 0xD8)
    return std::nullopt;
  int w = 0, h = 0, sampling = 0, colourspace = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(file.data());
  if (tjDecompressHeader3(tj, data, file.size(), &w, &h, &sampling, &colourspace) != 0) return std::nullopt;
  if (sampling != TJSAMP_420 || colourspace != TJCS_YCbCr || w <= 0 || h <= 0) return std::nullopt;
  return Header{w, h};
}

Decompressor decompressor() { return {tjInitDecompress(), tjDestroy}; }

}  // namespace

bool isPlanarJpeg(std::string_view file) {
  Decompressor tj = decompressor();
  return tj && planarHeader(tj.get(), file).has_value();
}

std::optional<JpegPlanes> decodeJpegPlanes(std::string_view file) {
  Decompressor tj = decompressor();
  if (!tj) return std::nullopt;
  const std::optional<Header> header = planarHeader(tj.get(), file);
  if (!header) return std::nullopt;
  JpegPlanes out;
  out.width = header->width;
  out.height = header->height;
  std::size_t total = 0;
  for (int i = 0; i < 3; ++i) {
    // The luma plane is padded to whole chroma samples (an even size).
    out.pitch[i] = tjPlaneWidth(i, out.width, TJSAMP_420);
    out.offset[i] = total;
    total +=
        static_cast<std::size_t>(out.pitch[i]) * static_cast<std::size_t>(tjPlaneHeight(i, out.height, TJSAMP_420));
  }
  out.bytes.resize(total);
  unsigned char* planes[3] = {out.bytes.data() + out.offset[0], out.bytes.data() + out.offset[1],
                              out.bytes.data() + out.offset[2]};
  const auto* data = reinterpret_cast<const unsigned char*>(file.data());
  // A warning means damaged data: the RGB decoder's own handling of it is kept.
  if (tjDecompressToYUVPlanes(tj.get(), data, file.size(), planes, out.width, out.pitch, out.height,
                              TJFLAG_STOPONWARNING) != 0)
    return std::nullopt;
  return out;
}

bool takesJpegPlanes(const std::vector<Uint32>& textureFormats) {
  return std::find(textureFormats.begin(), textureFormats.end(), SDL_PIXELFORMAT_IYUV) != textureFormats.end();
}

SDL_Texture* createPlanarTexture(SDL_Renderer* sdl, const JpegPlanes& planes) {
  // Global in SDL; nothing else in the game makes YUV textures. The GLES2 renderer reads it
  // at each draw, so it is left set.
  SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_JPEG);
  SDL_Texture* texture =
      SDL_CreateTexture(sdl, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STATIC, planes.width, planes.height);
  if (!texture) return nullptr;
  if (SDL_UpdateYUVTexture(texture, nullptr, planes.plane(0), planes.pitch[0], planes.plane(1), planes.pitch[1],
                           planes.plane(2), planes.pitch[2]) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

double textureBytesOf(Uint32 format, int w, int h) {
  const double pixels = static_cast<double>(w) * h;
  switch (format) {
    case SDL_PIXELFORMAT_IYUV:
    case SDL_PIXELFORMAT_YV12:
    case SDL_PIXELFORMAT_NV12:
    case SDL_PIXELFORMAT_NV21: return pixels + 2.0 * ((w + 1) / 2) * ((h + 1) / 2);
    default: return pixels * std::max(1, static_cast<int>(SDL_BYTESPERPIXEL(format)));
  }
}

}  // namespace rt
