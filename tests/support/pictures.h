#pragma once
// Small pictures made on the spot, as the bytes of their files.
#include <string>

namespace tessaly::testing {

std::string pngPicture(int width, int height);
std::string jpegPicture(int width, int height);

}  // namespace tessaly::testing
