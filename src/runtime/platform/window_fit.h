#pragma once
// Where the desktop window starts: sizes in the display's pixels, kept to the content's shape.
namespace rt {

struct PixelSize {
  int w = 0, h = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The largest size of `shape`'s proportions that fits in `area`.
PixelSize fitInside(PixelSize shape, PixelSize area);

// The window for content of size `content`: the content's own size when it fits in `area`,
// else scaled down to fit (never up).
PixelSize windowFor(PixelSize content, PixelSize area);

}  // namespace rt
