#include "runtime/display/jpeg_planes.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>

namespace rt {

namespace {

struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr jpeg) { std::longjmp(reinterpret_cast<ErrorJump*>(jpeg->err)->jump, 1); }

// A warning (level -1) means damaged data: the RGB decoder's own handling of it is kept.
void jumpOnWarning(j_common_ptr jpeg, int level) {
  if (level < 0) jumpOnError(jpeg);
}

bool isPlanar(const jpeg_decompress_struct& jpeg) {
  const jpeg_component_info* c = jpeg.comp_info;
  return jpeg.jpeg_color_space == JCS_YCbCr && jpeg.num_components == 3 && c[0].h_samp_factor == 2 &&
         c[0].v_samp_factor == 2 && c[1].h_samp_factor == 1 && c[1].v_samp_factor == 1 && c[2].h_samp_factor == 1 &&
         c[2].v_samp_factor == 1;
}

// libjpeg writes its planes sixteen luma rows (one row of 16 × 16 blocks) at a time and in
// whole blocks, so each plane is made that much larger than the picture.
void layOut(JpegPlanes& out, int width, int height) {
  const int blocksAcross = (width + 15) / 16, blocksDown = (height + 15) / 16;
  const int pitch[3] = {16 * blocksAcross, 8 * blocksAcross, 8 * blocksAcross};
  const int rows[3] = {16 * blocksDown, 8 * blocksDown, 8 * blocksDown};
  std::size_t total = 0;
  for (int i = 0; i < 3; ++i) {
    out.pitch[i] = pitch[i];
    out.offset[i] = total;
    total += static_cast<std::size_t>(pitch[i]) * static_cast<std::size_t>(rows[i]);
  }
  out.width = width;
  out.height = height;
  out.bytes.resize(total);
}

// Reads the header, and with `planes` the whole picture into them. False on any error or
// warning, or when the file is not a colour JPEG with 4:2:0 chroma. Nothing here has a
// destructor: an error leaves through longjmp.
bool readJpeg(std::string_view file, JpegPlanes* planes) {
  if (file.size() < 4 || static_cast<unsigned char>(file[0]) != 0xFF || static_cast<unsigned char>(file[1]) != 0xD8)
    return false;
  jpeg_decompress_struct jpeg{};
  ErrorJump errors{};
  jpeg.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpOnError;
  errors.manager.emit_message = jumpOnWarning;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&jpeg);
    return false;
  }
  jpeg_create_decompress(&jpeg);
  jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
  const bool planar = jpeg_read_header(&jpeg, TRUE) == JPEG_HEADER_OK && isPlanar(jpeg);
  if (!planar || !planes) {
    jpeg_destroy_decompress(&jpeg);
    return planar;
  }
  jpeg.raw_data_out = TRUE;
  jpeg_start_decompress(&jpeg);
  layOut(*planes, static_cast<int>(jpeg.image_width), static_cast<int>(jpeg.image_height));
  JSAMPROW luma[16], blue[8], red[8];
  JSAMPARRAY rows[3] = {luma, blue, red};
  unsigned char* base[3] = {planes->bytes.data() + planes->offset[0], planes->bytes.data() + planes->offset[1],
                            planes->bytes.data() + planes->offset[2]};
  while (jpeg.output_scanline < jpeg.output_height) {
    const std::size_t y = jpeg.output_scanline;
    for (std::size_t r = 0; r < 16; ++r) luma[r] = base[0] + (y + r) * static_cast<std::size_t>(planes->pitch[0]);
    for (std::size_t r = 0; r < 8; ++r) {
      blue[r] = base[1] + (y / 2 + r) * static_cast<std::size_t>(planes->pitch[1]);
      red[r] = base[2] + (y / 2 + r) * static_cast<std::size_t>(planes->pitch[2]);
    }
    if (jpeg_read_raw_data(&jpeg, rows, 16) == 0) jumpOnError(reinterpret_cast<j_common_ptr>(&jpeg));
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
  return true;
}

}  // namespace

bool isPlanarJpeg(std::string_view file) { return readJpeg(file, nullptr); }

std::optional<JpegPlanes> decodeJpegPlanes(std::string_view file) {
  JpegPlanes planes;
  if (!readJpeg(file, &planes)) return std::nullopt;
  return planes;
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
