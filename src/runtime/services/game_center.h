#pragma once
// The platform's player service (Game Center on iOS). The desktop has none: its sign-in
// answers at once that nobody is signed in, as a device without the service would. The fake
// lets tests answer when and how they like.
#include <functional>
#include <optional>
#include <string>

namespace rt {

class Loop;

struct GameCenterAnswer {
  bool signedIn = false;
  std::string playerID, playerName;  // empty when not known
};

class GameCenter {
 public:
  using Callback = std::function<void(const GameCenterAnswer&)>;
  virtual ~GameCenter() = default;
  virtual bool available() const = 0;
  // Starts a sign-in; the answer arrives later on the loop (or never).
  virtual void signIn(Callback answer) = 0;
};

class DesktopGameCenter final : public GameCenter {
 public:
  explicit DesktopGameCenter(Loop& loop) : loop_(loop) {}
  bool available() const override { return false; }
  void signIn(Callback answer) override;

 private:
  Loop& loop_;
};

class FakeGameCenter final : public GameCenter {
 public:
  bool available() const override { return true; }
  void signIn(Callback answer) override {
    ++signIns;
    pending_ = std::move(answer);
  }
  // Delivers the answer to the sign-in in progress; false when none is waiting.
  bool answer(const GameCenterAnswer& a) {
    if (!pending_) return false;
    auto cb = std::move(pending_);
    pending_ = nullptr;
    cb(a);
    return true;
  }
  int signIns = 0;

 private:
  Callback pending_;
};

}  // namespace rt
