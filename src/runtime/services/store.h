#pragma once
// The platform's store for consumable in-app purchases (Google Play billing on Android, the
// App Store on iOS). The desktop has none: it never becomes active, cannot load products and
// cannot sell, as a device without a store account would. The fake plays the store's part in
// tests: it records what the game asked and delivers the events the test chooses.
#include <functional>
#include <string>
#include <vector>

namespace rt {

struct StoreProduct {
  std::string productIdentifier;
  std::string title, description;
  std::string localizedPrice;  // "$2.99", "2,99 €"
  // Google Play: the price in millionths of the currency unit and the currency code.
  long long priceAmountMicros = 0;
  std::string priceCurrencyCode;
  // App Store: the plain price and the price locale as StoreKit names it ("en_US@currency=USD").
  double price = 0;
  std::string priceLocale;
};

struct StoreProductList {
  std::vector<StoreProduct> products;
  std::vector<std::string> invalidProducts;  // ids the store does not know
};

// One transaction event. `state` is one of "pending", "finished", "purchased", "restored",
// "refunded", "consumed", "cancelled", "failed", "initialized", or whatever else a store sends.
struct StoreTransaction {
  std::string state;
  std::string productIdentifier;
  std::string identifier;  // the store's transaction id; empty when the event carries none
  std::string date, receipt;
  bool isError = false;
  int errorType = 0;  // Google Play's response code (7: the item is already owned)
  std::string errorString;
};

class Store {
 public:
  using Listener = std::function<void(const StoreTransaction&)>;
  using ProductsCallback = std::function<void(const StoreProductList&)>;
  virtual ~Store() = default;

  // "google", "apple", or "none" for a device without a store.
  virtual std::string kind() const = 0;
  // Connects with `listener` for every later transaction event (readiness included).
  virtual void init(Listener listener) = 0;
  virtual bool isActive() const = 0;
  virtual bool canLoadProducts() const = 0;
  virtual bool canMakePurchases() const = 0;
  virtual void loadProducts(const std::vector<std::string>& ids, ProductsCallback answer) = 0;
  virtual void purchase(const std::string& productIdentifier) = 0;
  // Tells the store the game has dealt with the transaction (App Store), so it is not sent again.
  virtual void finishTransaction(const StoreTransaction& transaction) = 0;
  // Google Play: lets these products be bought again; the outcome comes as transaction events.
  virtual void consumePurchase(const std::vector<std::string>& ids) = 0;
};

class DesktopStore final : public Store {
 public:
  std::string kind() const override { return "none"; }
  void init(Listener) override {}
  bool isActive() const override { return false; }
  bool canLoadProducts() const override { return false; }
  bool canMakePurchases() const override { return false; }
  void loadProducts(const std::vector<std::string>&, ProductsCallback) override {}
  void purchase(const std::string&) override {}
  void finishTransaction(const StoreTransaction&) override {}
  void consumePurchase(const std::vector<std::string>&) override {}
};

class FakeStore final : public Store {
 public:
  explicit FakeStore(std::string storeKind = "google") : kind_(std::move(storeKind)) {}
  std::string kind() const override { return kind_; }
  void init(Listener listener) override {
    ++inits;
    listener_ = std::move(listener);
  }
  bool isActive() const override { return active; }
  bool canLoadProducts() const override { return loadable; }
  bool canMakePurchases() const override { return sells; }
  void loadProducts(const std::vector<std::string>& ids, ProductsCallback answer) override {
    requestedProducts.push_back(ids);
    productsAnswer_ = std::move(answer);
  }
  void purchase(const std::string& id) override { purchases.push_back(id); }
  void finishTransaction(const StoreTransaction& t) override { finished.push_back(t.identifier); }
  void consumePurchase(const std::vector<std::string>& ids) override { consumed.push_back(ids); }

  // Delivers a transaction event to the listener; false when the game never connected.
  bool send(const StoreTransaction& t) {
    if (!listener_) return false;
    listener_(t);
    return true;
  }
  // Answers the last product request; false when none is waiting.
  bool answerProducts(const StoreProductList& list) {
    if (!productsAnswer_) return false;
    auto answer = std::move(productsAnswer_);
    productsAnswer_ = nullptr;
    answer(list);
    return true;
  }

  bool active = true, loadable = true, sells = true;
  int inits = 0;
  std::vector<std::vector<std::string>> requestedProducts, consumed;
  std::vector<std::string> purchases, finished;

 private:
  std::string kind_;
  Listener listener_;
  ProductsCallback productsAnswer_;
};

}  // namespace rt
