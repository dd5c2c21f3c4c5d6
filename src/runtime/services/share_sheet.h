#pragma once
// The platform's share sheet: a message, a link and a picture handed to whatever the player
// picks. The desktop has no sheet; it puts the message and the link on the clipboard and tells
// the player so in an alert, and reports back when that alert is closed. The fake lets tests
// finish the share when they like.
#include <functional>
#include <string>
#include <vector>

namespace rt {

class Native;

struct ShareContent {
  std::string message;
  std::string link;
  std::string picture;  // full path of the picture file, empty when there is none
};

struct ShareOutcome {
  bool shared = false;  // false when the player left without sharing or it could not be done
};

class ShareSheet {
 public:
  using Done = std::function<void(const ShareOutcome&)>;
  virtual ~ShareSheet() = default;
  // Whether a share can be offered at all on this device.
  virtual bool available() const = 0;
  // Shows the sheet; `done` hears the outcome later on the loop, never inside the call.
  virtual void share(const ShareContent& content, Done done) = 0;
};

class DesktopShareSheet final : public ShareSheet {
 public:
  explicit DesktopShareSheet(Native& native) : native_(native) {}
  bool available() const override { return true; }
  void share(const ShareContent& content, Done done) override;

 private:
  Native& native_;
};

class FakeShareSheet final : public ShareSheet {
 public:
  bool available() const override { return canShare; }
  void share(const ShareContent& content, Done done) override {
    shares.push_back(content);
    pending_ = std::move(done);
  }
  // Finishes the share in progress; false when none is waiting.
  bool finish(bool shared) {
    if (!pending_) return false;
    auto done = std::move(pending_);
    pending_ = nullptr;
    done(ShareOutcome{shared});
    return true;
  }
  bool canShare = true;
  std::vector<ShareContent> shares;

 private:
  Done pending_;
};

}  // namespace rt
