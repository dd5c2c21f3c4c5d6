/*
 * Shows an SDL box without a parent window, turning SDL's 0 into true.
 */
#include "runtime/platform/message_box.h"

#include <SDL.h>

namespace rt {

bool showMessageBox(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace rt
