#pragma once
// The platform's Facebook SDK: login with permissions, the access token, Graph requests and
// dialogs, with one listener for every event they cause. The desktop has no SDK: it is not
// available and never becomes active, as a device without the Facebook app and SDK would be.
// The fake records what the game asked and delivers the events the test chooses.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rt {

struct FacebookEvent {
  enum class Kind { Session, Request, Dialog };
  Kind kind = Kind::Session;
  std::string phase;     // session events: "login", "loginFailed", "loginCancelled", "logout", …
  std::string response;  // request and dialog events: the answer's text (JSON for requests)
  bool isError = false;
};

using FacebookParams = std::map<std::string, std::string>;

class Facebook {
 public:
  using Listener = std::function<void(const FacebookEvent&)>;
  virtual ~Facebook() = default;
  // Whether this device has the SDK at all.
  virtual bool available() const = 0;
  virtual void init(Listener listener) = 0;
  // True once the SDK has finished starting.
  virtual bool isActive() const = 0;
  // The current access token, or "" when nobody is logged in.
  virtual std::string accessToken() const = 0;
  virtual void login(const std::vector<std::string>& permissions) = 0;
  virtual void request(const std::string& path, const std::string& method, const FacebookParams& params) = 0;
  virtual void showDialog(const std::string& kind, const FacebookParams& params) = 0;
};

class DesktopFacebook final : public Facebook {
 public:
  bool available() const override { return false; }
  void init(Listener) override {}
  bool isActive() const override { return false; }
  std::string accessToken() const override { return {}; }
  void login(const std::vector<std::string>&) override {}
  void request(const std::string&, const std::string&, const FacebookParams&) override {}
  void showDialog(const std::string&, const FacebookParams&) override {}
};

class FakeFacebook final : public Facebook {
 public:
  struct Call {
    std::string what;  // "login", "request" or "dialog"
    std::string name;  // the permissions joined by ",", the request path, or the dialog kind
    std::string method;
    FacebookParams params;
  };
  bool available() const override { return true; }
  void init(Listener listener) override {
    ++inits;
    listener_ = std::move(listener);
  }
  bool isActive() const override { return active; }
  std::string accessToken() const override { return token; }
  void login(const std::vector<std::string>& permissions) override {
    std::string joined;
    for (const auto& p : permissions) joined += (joined.empty() ? "" : ",") + p;
    calls.push_back({"login", joined, "", {}});
  }
  void request(const std::string& path, const std::string& method, const FacebookParams& params) override {
    calls.push_back({"request", path, method, params});
  }
  void showDialog(const std::string& kind, const FacebookParams& params) override {
    calls.push_back({"dialog", kind, "", params});
  }
  // Delivers an event to the listener; false when the game never initialised the SDK.
  bool send(const FacebookEvent& event) {
    if (!listener_) return false;
    listener_(event);
    return true;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what ? 1 : 0;
    return n;
  }

  bool active = true;
  std::string token;
  int inits = 0;
  std::vector<Call> calls;

 private:
  Listener listener_;
};

}  // namespace rt
