#pragma once
// Sign in with Apple: one request for the player's name and e-mail. Only Apple's platforms
// have it; the desktop reports it unavailable and answers any request at once with the error
// flag, as a cancelled sign-in would. The fake answers when and how the test likes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct AppleSignInAnswer {
  bool isError = false;  // cancelled or failed
  // Each part only when Apple sent it (the name and e-mail come only at the first sign-in).
  std::optional<std::string> givenName, familyName, email;
};

class AppleSignIn {
 public:
  using Callback = std::function<void(const AppleSignInAnswer&)>;
  virtual ~AppleSignIn() = default;
  virtual bool available() const = 0;
  // `scope` as the game asks it: "nameAndEmail". The answer arrives later on the loop.
  virtual void request(const std::string& scope, Callback answer) = 0;
};

class Loop;

class DesktopAppleSignIn final : public AppleSignIn {
 public:
  explicit DesktopAppleSignIn(Loop& loop) : loop_(loop) {}
  bool available() const override { return false; }
  void request(const std::string& scope, Callback answer) override;

 private:
  Loop& loop_;
};

class FakeAppleSignIn final : public AppleSignIn {
 public:
  bool available() const override { return true; }
  void request(const std::string& scope, Callback answer) override {
    scopes.push_back(scope);
    pending_ = std::move(answer);
  }
  // Delivers the answer to the request in progress; false when none is waiting.
  bool answer(const AppleSignInAnswer& a) {
    if (!pending_) return false;
    auto cb = std::move(pending_);
    pending_ = nullptr;
    cb(a);
    return true;
  }
  std::vector<std::string> scopes;

 private:
  Callback pending_;
};

}  // namespace rt
