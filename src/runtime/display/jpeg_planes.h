#pragma once
// JPEG pictures kept as the file stores them: a full-resolution luma plane and two chroma
// planes at half the width and height (4:2:0, what cameras and encoders write by default).
// A renderer that draws planar YUV textures holds such a picture in 1.5 bytes a pixel where
// RGB pixels take 4; the turning background at 1620 × 1920 is 4.7 MB instead of 12.4 MB.
#include <SDL.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace rt {

struct JpegPlanes {
  int width = 0, height = 0;
  std::vector<unsigned char> bytes;  // Y, U and V one after the other
  int pitch[3]{};
  std::size_t offset[3]{};
  const unsigned char* plane(int i) const { return bytes.data() + offset[i]; }
};

// True when the bytes start a colour JPEG with 4:2:0 chroma (reads the header only).
bool isPlanarJpeg(std::string_view file);
// The planes of such a JPEG; nothing for any other file, or when the data is damaged
// (whoever asked then decodes it to RGB as any other picture).
std::optional<JpegPlanes> decodeJpegPlanes(std::string_view file);

// Whether a renderer with these texture formats takes the planes as they are.
bool takesJpegPlanes(const std::vector<Uint32>& textureFormats);
// An SDL_PIXELFORMAT_IYUV texture holding the planes; null when the renderer refuses it.
// SDL is told once that its YUV is JPEG's (full-range BT.601), so the colours match RGB.
SDL_Texture* createPlanarTexture(SDL_Renderer* sdl, const JpegPlanes& planes);

// What a texture of this format and size really holds, in bytes.
double textureBytesOf(Uint32 format, int w, int h);

}  // namespace rt
