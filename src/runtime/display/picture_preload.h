#pragma once
// Pictures decoded off the loop: the few that the first frames show are read and decoded on
// threads of their own from the moment the program starts, while the window and the game
// are set up, and converted there to the pixel format their texture will have, so that the
// loop only uploads them. A 4:2:0 JPEG for a renderer that takes planar YUV textures is kept
// as its planes. Whoever draws one first takes it (waiting for it if it is not done yet); a
// picture never asked for, or one that failed, costs nothing more.
#include <SDL.h>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/jpeg_planes.h"
#include "runtime/display/picture_codec.h"

namespace rt {

// One of the two, or neither when the file could not be decoded.
struct DecodedPicture {
  SurfacePtr surface{nullptr, SDL_FreeSurface};
  std::optional<JpegPlanes> planes;
  explicit operator bool() const { return surface || planes; }
};

class PicturePreload {
 public:
  PicturePreload();
  // Waits for the decodings still running; what nobody took goes with them.
  ~PicturePreload();
  PicturePreload(const PicturePreload&) = delete;
  PicturePreload& operator=(const PicturePreload&) = delete;

  // Starts decoding the file (once per file).
  void start(const std::filesystem::path& file);
  // The texture formats of the renderer that will draw the pictures (SDL_RendererInfo's);
  // each picture is converted to the one SDL would choose for it, or kept as its planes (see
  // takesJpegPlanes). Pictures taken before this is said stay as decoded.
  void setTextureFormats(std::vector<Uint32> formats);
  // The decoded picture of a file started here, once (it waits for the decoding); empty when
  // the file was not started, was taken already or could not be decoded.
  DecodedPicture take(const std::filesystem::path& file);

 private:
  std::promise<std::vector<Uint32>> formats_;
  std::shared_future<std::vector<Uint32>> formatsKnown_;
  bool formatsSet_ = false;
  std::map<std::filesystem::path, std::future<DecodedPicture>> pending_;
};

}  // namespace rt
