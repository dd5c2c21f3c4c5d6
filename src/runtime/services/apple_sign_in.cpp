/*
 * Answers a request with the error flag through a zero-delay loop task, after request has
 * returned.
 */
#include "runtime/services/apple_sign_in.h"

#include "runtime/core/loop.h"

namespace rt {

void DesktopAppleSignIn::request(const std::string&, Callback answer) {
  loop_.after(0, [answer = std::move(answer)] {
    if (answer) answer(AppleSignInAnswer{.isError = true});
  });
}

}  // namespace rt
