/*
 * Builds a command's statement by handing its shape to fillShape with two callbacks, one giving
 * slot values and one deciding conditional parts. Both read the shared game and online state
 * during the call, so the same command can give different text later. Helpers also format the
 * local time and extract the amount from a price text.
 */
#include "online/statements.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

#include "base/diagnostics.h"
#include "base/process_flags.h"
#include "effects/effects_state.h"
#include "online/db_commands.h"
#include "online/db_text.h"
#include "online/online_state.h"
#include "online/ranking_window.h"
#include "online/shape_fill.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "state/gamer_fields.h"

namespace tessaly {

namespace {

// Keeps a number a number, so fillShape receives the matching SlotValue alternative.
SlotValue fieldValue(const GamerField& field) {
  if (field.isNumber()) return field.number();
  return field.text();
}

// Names starting with "G." are looked up among the gamer fields and the others in the table below;
// an unknown name gives no value.
std::optional<SlotValue> slotValue(std::string_view name, const StatementInputs& inputs) {
  if (name == "progress") return inputs.progress;
  if (name.starts_with("G.")) {
    const GamerFieldSpec* entry = findGamerField(name.substr(2));
    if (!entry) return std::nullopt;
    return fieldValue(G.*(entry->member));
  }
  // The map is built once but holds functions, not values, so each lookup reads the current state.
  static const std::map<std::string_view, std::function<SlotValue()>> values{
      {"V.gameVersion", [] { return onlineState.gameVersion; }},
      {"V.price", [] { return onlineState.price; }},
      {"V.itemPurchased", [] { return onlineState.itemPurchased; }},
      {"V.howManyPurchased", [] { return onlineState.howManyPurchased; }},
      {"V.numberOfLivesReceivedForTradingGold",
       [] { return static_cast<double>(onlineState.numberOfLivesReceivedForTradingGold); }},
      {"V.numberOfGoldTradedForLives", [] { return static_cast<double>(onlineState.numberOfGoldTradedForLives); }},
      {"V.transferCode", [] { return onlineState.transferCode; }},
      {"localTime", [] { return localTimeLastPlayed(); }},
      {"gameVersionNumber",
       [] {
         // A version that does not read as a number is passed on as text.
         const auto number = readNumber(onlineState.gameVersion);
         return number ? SlotValue(*number) : SlotValue(onlineState.gameVersion);
       }},
      {"amount", [] { return purchaseAmount(onlineState.price); }},
      {"rankBound", [] { return rankBound(); }},
      {"playersAbove", [] { return static_cast<double>(playersAboveLimit()); }},
      {"playersBelow", [] { return static_cast<double>(playersBelowLimit()); }},
  };
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second();
}

// An iOSplayerID under five characters counts as missing; "none", with four, therefore selects the
// device.
bool purchasesByDevice() { return effectsState.isAndroid == 1 || characterCount(G.iOSplayerID.text()) < 5; }

// byDevice and byPlayer are exact opposites, so one of the two holds at any moment. An unknown
// name is logged and counts as false.
bool condition(std::string_view name) {
  const bool facebook = G.facebook_ID.text() != "0";
  if (name == "newRecord") return processFlags.newRecordCreated;
  if (name == "facebook") return facebook;
  if (name == "facebookLogin") return facebook && G.auth_type == "FB";
  if (name == "supportUs") return !G.supportUs.text().empty();
  if (name == "byDevice") return purchasesByDevice();
  if (name == "byPlayer") return !purchasesByDevice();
  zprint('D', "ERROR - unknown statement condition:", name);
  return false;
}

}  // namespace

std::string localTimeLastPlayed() {
  const std::time_t now = std::chrono::system_clock::to_time_t(rt::app().loop().wallClock());
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  // Seconds are fixed at 00, so 9:05:42 in the morning gives 09:05:00.
  std::snprintf(text, sizeof text, "%02d:%02d:00", local.tm_hour, local.tm_min);
  return text;
}

double purchaseAmount(std::string_view price) {
  // The first character is the currency sign ("$0.99"); a price written with the sign after
  // the number ("0.99 €") keeps its first digit.
  if (!price.empty() && !(price[0] >= '0' && price[0] <= '9') && price[0] != '.') {
    // A sign may take several UTF-8 bytes, and continuation bytes have the form 10xxxxxx. For
    // "€0.99" the loop moves next from 1 to 3, leaving 0.99; stopping at 1 would leave stray bytes
    // before the number.
    std::size_t next = 1;
    while (next < price.size() && (static_cast<unsigned char>(price[next]) & 0xC0) == 0x80) ++next;
    price.remove_prefix(next);
  }
  return makeStringIntoDecimalNumber(price);
}

std::optional<std::string> buildStatement(int position, const StatementInputs& inputs) {
  // Positions count from 1, so the size of the table is itself a valid position.
  if (position < 1 || position > static_cast<int>(kDBCommands.size())) return std::nullopt;
  const DBCommand& command = dbCommandAt(position);
  // An empty shape returns quietly, while a shape that cannot be filled is logged below with its
  // reason.
  if (command.shape.empty()) return std::nullopt;
  std::string problem;
  // The lambda holds inputs by reference, which is sufficient because the source object lasts only
  // for this call.
  auto statement = fillShape(
      command.shape, {[&inputs](std::string_view name) { return slotValue(name, inputs); }, condition}, problem);
  if (!statement) zprint('D', "ERROR - cannot build the statement of ", command.name, ": ", problem);
  return statement;
}

}  // namespace tessaly
