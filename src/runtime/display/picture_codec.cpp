/*
 * Turns PNG or JPEG bytes in memory into an SDL surface, and writes a surface to disk as an RGBA
 * PNG. The leading bytes pick the reader, which makes a surface to suit the picture's channels and
 * lets the library write its rows straight into it. Fatal errors in libpng and libjpeg come back
 * by longjmp to the setjmp of the function that called them, and the cleanup is done there. Those
 * functions therefore hold raw pointers only, while decodePicture and writePng, which no jump
 * crosses, handle the owning types and the error text.
 */
#include "runtime/display/picture_codec.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstring>

namespace rt {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Read position for libpng's callback; `at` never passes the end of `bytes`.
struct PngInput {
  std::string_view bytes;
  std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // Comparing with what remains cannot overflow, as at + length could. png_error does not return,
  // so the copy runs only when all the bytes are there.
  if (in->bytes.size() - in->at < length) png_error(png, "the file ends early");
  std::memcpy(out, in->bytes.data() + in->at, length);
  in->at += length;
}

// libpng says nothing on stderr: the caller says why a picture did not decode.
[[noreturn]] void leave(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet(png_structp, png_const_charp) {}

// As SDL_image 2.6 reads a PNG: 16-bit channels stripped to 8, small depths unpacked, grey
// expanded to 8 bits (into a grey palette), a palette kept with its one fully transparent
// entry as the colour key or else expanded to RGBA, grey with alpha made RGBA, and a single
// transparent colour of grey or RGB pictures made the colour key. Nothing here has a
// destructor: an error leaves through longjmp.
SDL_Surface* readPng(std::string_view bytes, const char** why) {
  PngInput in{bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, leave, quiet);
  if (!png) return *why = "out of memory", nullptr;
  png_infop info = png_create_info_struct(png);
  // Both pointers change after setjmp, and volatile keeps their latest values readable after a
  // longjmp. Either may still be null in the cleanup, which both SDL free functions accept.
  SDL_Surface* volatile surface = nullptr;
  png_bytep* volatile rows = nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    SDL_free(rows);
    SDL_FreeSurface(surface);
    return *why = "the PNG does not decode", nullptr;
  }
  png_set_read_fn(png, &in, readFromMemory);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_GRAY) png_set_expand(png);
  // -1 means no colour key; otherwise a palette index or, later, a mapped pixel value.
  int key = -1;
  png_color_16* keyColour = nullptr;
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_bytep alphas = nullptr;
    int count = 0;
    png_get_tRNS(png, info, &alphas, &count, &keyColour);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
      // A colour key can stand for one fully transparent entry among opaque ones. Alphas {255, 0,
      // 255} run to the end and give key 1; {0, 128} or {0, 0} stop at i = 1, short of count, so
      // the palette is expanded to RGBA. With every alpha 255 the key stays -1.
      int transparent = -1, i = 0;
      for (; i < count; ++i) {
        if (alphas[i] == 0) {
          if (transparent >= 0) break;
          transparent = i;
        } else if (alphas[i] != 255) {
          break;
        }
      }
      if (i == count) {
        key = transparent;
      } else {
        png_set_expand(png);
      }
    } else {
      key = 0;  // the colour, mapped once the surface exists
    }
  }
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Applies the transformations asked for above, so they must all be set by now. The header is
  // read again because depth and colour type may have changed: 16-bit RGBA now reports depth 8
  // with 4 channels, hence a 32-bit surface.
  png_read_update_info(png, info);
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  const int channels = png_get_channels(png, info);
  const Uint32 alphaMask = channels == 4 ? 0xFF000000 : 0;
  surface = channels >= 3 ? SDL_CreateRGBSurface(0, static_cast<int>(width), static_cast<int>(height), depth * channels,
                                                 0x000000FF, 0x0000FF00, 0x00FF0000, alphaMask)
                          : SDL_CreateRGBSurface(0, static_cast<int>(width), static_cast<int>(height), depth * channels,
                                                 0, 0, 0, 0);
  // Jumps to the cleanup above, as any libpng error does.
  if (!surface) png_error(png, "no surface");
  if (key != -1) {
    if (colourType != PNG_COLOR_TYPE_PALETTE) {
      key = static_cast<int>(SDL_MapRGB(surface->format, static_cast<Uint8>(keyColour->red),
                                        static_cast<Uint8>(keyColour->green), static_cast<Uint8>(keyColour->blue)));
    }
    SDL_SetColorKey(surface, SDL_TRUE, static_cast<Uint32>(key));
  }
  rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * height));
  if (!rows) png_error(png, "out of memory");
  // Rows are spaced by SDL's pitch, which may exceed the pixel bytes because of padding. Pointers
  // to the whole picture are needed at once, since an interlaced PNG goes over its rows several
  // times.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
  png_read_image(png, rows);
  // Only surfaces with indexed pixels have a palette. Grey samples serve as indices, so entry i
  // must be the grey level i.
  if (SDL_Palette* palette = surface->format->palette) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    if (colourType == PNG_COLOR_TYPE_GRAY) {
      palette->ncolors = 256;
      for (int i = 0; i < 256; ++i)
        palette->colors[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 255};
    } else if (count > 0) {
      palette->ncolors = count;
      for (int i = 0; i < count; ++i) {
        palette->colors[i].r = colours[i].red;
        palette->colors[i].g = colours[i].green;
        palette->colors[i].b = colours[i].blue;
      }
    }
  }
  // The row table goes here, but the surface passes to the caller.
  SDL_free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return surface;
}

// `manager` must stay the first member: libjpeg hands back only a pointer to it, and leaveOnError
// casts that to the whole struct to reach `jump`.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void leaveOnError(j_common_ptr jpeg) { std::longjmp(reinterpret_cast<JpegErrors*>(jpeg->err)->jump, 1); }
void sayNothing(j_common_ptr) {}

// As SDL_image 2.6 reads a JPEG: libjpeg's default decoding to RGB (CMYK pictures kept as
// their four channels), warnings about damaged data passed over as libjpeg passes them.
SDL_Surface* readJpeg(std::string_view bytes, const char** why) {
  // Zeroed so that the cleanup can call jpeg_destroy_decompress even when creating the
  // decompressor fails.
  jpeg_decompress_struct jpeg{};
  JpegErrors errors{};
  jpeg.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = leaveOnError;
  errors.manager.output_message = sayNothing;
  SDL_Surface* volatile surface = nullptr;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&jpeg);
    SDL_FreeSurface(surface);
    return *why = "the JPEG does not decode", nullptr;
  }
  jpeg_create_decompress(&jpeg);
  jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&jpeg, TRUE);
  const bool cmyk = jpeg.num_components == 4;
  jpeg.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg.quantize_colors = FALSE;
  // Gives the output size before decompression starts, so the surface can be made first.
  jpeg_calc_output_dimensions(&jpeg);
  const int w = static_cast<int>(jpeg.output_width), h = static_cast<int>(jpeg.output_height);
  surface = cmyk ? SDL_CreateRGBSurface(0, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
                 : SDL_CreateRGBSurface(0, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
  if (!surface) leaveOnError(reinterpret_cast<j_common_ptr>(&jpeg));
  jpeg_start_decompress(&jpeg);
  // jpeg_read_scanlines advances output_scanline itself, so the row address is worked out afresh
  // each time.
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW row = static_cast<Uint8*>(surface->pixels) + jpeg.output_scanline * static_cast<unsigned>(surface->pitch);
    jpeg_read_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
  return surface;
}

// Writes 8-bit RGBA rows; nothing here has a destructor (longjmp).
bool writeRgbaPng(std::FILE* out, const SDL_Surface* rgba) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, leave, quiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < rgba->h; ++y) png_write_row(png, static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

SurfacePtr decodePicture(std::string_view bytes, std::string& why) {
  const char* problem = nullptr;
  SDL_Surface* s = nullptr;
  if (bytes.starts_with(kPngSignature)) {
    s = readPng(bytes, &problem);
  } else if (bytes.starts_with("\xff\xd8\xff")) {
    s = readJpeg(bytes, &problem);
  } else {
    problem = "not a PNG or JPEG picture";
  }
  // Every path that leaves `s` null has set `problem`; on success `why` is left untouched.
  if (!s) why = problem;
  return SurfacePtr(s, SDL_FreeSurface);
}

bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& why) {
  // RGBA32 names the byte order in memory, not a packed value, so it matches PNG's RGBA on any
  // machine.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) return why = SDL_GetError(), false;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return why = std::strerror(errno), false;
  const bool written = writeRgbaPng(out, rgba.get());
  // fclose comes first in the condition so that it runs even after a failed write. Its result
  // counts too, since buffered data may reach the disk only then. A partial file is removed.
  if (std::fclose(out) != 0 || !written) {
    std::remove(file.c_str());
    return why = "cannot write the PNG", false;
  }
  return true;
}

}  // namespace rt
