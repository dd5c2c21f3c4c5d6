#pragma once
// Whether some bytes are a whole picture the display can show: a JPEG or PNG that is not
// cut short, no larger than a given side, and that decodes. Used for files that come from
// outside (downloads) before they are kept.
#include <string>
#include <string_view>

namespace rt {

struct PictureFacts {
  std::string format;  // "jpeg" or "png"
  int width = 0, height = 0;
};

// Empty when `bytes` are such a picture with neither side above `maxSide` (its facts go to
// `facts` when given); otherwise why not. The size is read from the header before anything
// is decoded, so a small file that claims a huge picture costs nothing.
std::string checkPicture(std::string_view bytes, int maxSide, PictureFacts* facts = nullptr);

}  // namespace rt
