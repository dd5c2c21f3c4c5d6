// The baseline of the start-up and memory benchmarks: a bare SDL2 program that opens a window
// with the renderer the game asks for, presents one frame and says when it was shown
// (CLOCK_MONOTONIC, ns) and how much memory it holds then (resident and peak, kB), then exits.
//   tessaly_bare_window WIDTH HEIGHT [draw|clear]
// "draw" (the anchor) fills a rectangle and copies one blended texture into the frame, as any
// program that draws does: on a GPU renderer that compiles the shaders of both and uploads a
// texture. "clear" only clears the frame, for reference.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long statusKB(const char* field) {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  long kb = 0;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, field, std::strlen(field)) == 0) kb = std::atol(line + std::strlen(field));
  }
  std::fclose(status);
  return kb;
}

// A small checkered picture with soft alpha, uploaded as a texture.
SDL_Texture* checkeredTexture(SDL_Renderer* renderer) {
  constexpr int kSide = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool light = (x / 8 + y / 8) % 2 != 0;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          light ? SDL_MapRGBA(s->format, 255, 220, 80, 255) : SDL_MapRGBA(s->format, 60, 90, 200, 160);
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 540, height = argc > 2 ? std::atoi(argv[2]) : 960;
  const bool draws = argc <= 3 || std::strcmp(argv[3], "clear") != 0;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_RenderSetLogicalSize(renderer, width, height);
  SDL_SetRenderDrawColor(renderer, 21, 0, 193, 255);
  SDL_RenderClear(renderer);
  SDL_Texture* texture = draws ? checkeredTexture(renderer) : nullptr;
  if (draws) {
    if (!texture) return 1;
    const SDL_Rect box{width / 8, height / 8, width / 2, height / 4};
    SDL_SetRenderDrawColor(renderer, 240, 200, 40, 255);
    SDL_RenderFillRect(renderer, &box);
    const SDL_Rect picture{width / 4, height / 2, width / 2, width / 2};
    SDL_RenderCopy(renderer, texture, nullptr, &picture);
  }
  SDL_RenderPresent(renderer);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("shown %lld %ld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
              statusKB("VmRSS:"), statusKB("VmHWM:"));
  std::fflush(stdout);
  // As the game's probe does: the mappings at the frame, to set beside the game's.
  if (const char* breakdown = std::getenv("TESSALY_QUIT_SMAPS")) {
    if (FILE* out = std::fopen(breakdown, "w")) {
      if (FILE* smaps = std::fopen("/proc/self/smaps", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, smaps)) std::fputs(line, out);
        std::fclose(smaps);
      }
      std::fclose(out);
    }
  }
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
