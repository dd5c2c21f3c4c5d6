#pragma once
// The platform's rate-this-app dialog. A phone opens its store's rating sheet for the app; the
// desktop has no such sheet, so it opens the game's store page in the browser, which is where
// a desktop player would leave a rating. The fake records what was asked.
#include <string>
#include <vector>

namespace rt {

class Native;

// Which app to rate, in each store's own terms; the game fills them from its settings.
struct RateTarget {
  std::string appStoreID;      // iOS
  std::string androidPackage;  // Google Play
  std::string storePage;       // the web page of the game in its store (desktop)
};

class RateDialog {
 public:
  virtual ~RateDialog() = default;
  // False when the dialog cannot be shown for this target (nothing is opened).
  virtual bool open(const RateTarget& target) = 0;
};

class DesktopRateDialog final : public RateDialog {
 public:
  explicit DesktopRateDialog(Native& native) : native_(native) {}
  bool open(const RateTarget& target) override;

 private:
  Native& native_;
};

class FakeRateDialog final : public RateDialog {
 public:
  bool open(const RateTarget& target) override {
    opened.push_back(target);
    return true;
  }
  std::vector<RateTarget> opened;
};

}  // namespace rt
