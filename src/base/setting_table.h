#pragma once
// Every deployment setting of the game: its name, the kind of value it holds, its value when
// nothing sets it, and what it means. This one list is what the shipped settings.json, the
// player's settings file and `--set` are checked against, and what `tessaly --list-settings`
// (and so the man page) shows.
//
// What belongs to one deployment (the server, its checksum multiplier and request token, store
// and web addresses, privileged names) is empty here: nothing of a deployment is compiled in,
// and the shipped settings.json sets each of them. Code names a setting by a literal
// (`settings().text("serverDomain")`), which the compiler looks up here, kind and all, so a
// misspelt name does not build.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessaly {

enum class SettingKind { Text, WholeNumber };

struct SettingDefinition {
  std::string_view name;
  SettingKind kind;
  std::string_view defaultText;     // a Text setting's value when nothing sets it
  std::uint64_t defaultNumber = 0;  // a WholeNumber setting's
  std::string_view meaning;
};

namespace setting_kind {

constexpr SettingDefinition text(std::string_view name, std::string_view byDefault, std::string_view meaning) {
  return {name, SettingKind::Text, byDefault, 0, meaning};
}
constexpr SettingDefinition wholeNumber(std::string_view name, std::uint64_t byDefault, std::string_view meaning) {
  return {name, SettingKind::WholeNumber, {}, byDefault, meaning};
}

}  // namespace setting_kind

inline constexpr std::array kSettingTable = {
    setting_kind::text("serverPrefix", "",
                       "What goes before serverDomain in the server's address, such as \"https://www.\"; an "
                       "address without a scheme is reached over https"),
    setting_kind::text("serverDomain", "", "The game server's host, with \":PORT\" when it is not the usual one"),
    setting_kind::wholeNumber("checksumMultiplier", 0,
                              "The multiplier of every request's checksum: the server's own value. Until it is "
                              "1 or more, nothing is sent to the server"),
    setting_kind::text("locationRequestToken", "",
                       "What the game sends when it asks the server where the device is: the server's own value"),
    setting_kind::text("packageIdentifier", "", "The phone builds' package and bundle identifier"),
    setting_kind::text("androidPushSender", "", "The Android builds' push sender id"),
    setting_kind::text("knowGodAddress", "", "The web page of the knowing-God button on the progress screen"),
    setting_kind::text("jesusFilmAddress", "", "The web page of the film button on the progress screen"),
    setting_kind::text("privilegedFirstName", "",
                       "With privilegedLastName: the player's name for whom the bolt power-up is free"),
    setting_kind::text("privilegedLastName", "", "See privilegedFirstName"),
    setting_kind::text("privilegedFirstNameAlone", "", "A first name for whom the bolt power-up is free"),
    setting_kind::text("testDeviceID", "", "The device id of the testing device, which never loses its last life"),
    setting_kind::text("gameStoreLink", "", "This game's page in its store, as shared and as rated"),
    setting_kind::text("appStoreID", "", "This game's App Store id, for the rating dialog"),
    setting_kind::text("androidPackagePrefix", "",
                       "What goes before the game's name to make its Android package, for the rating dialog"),
    setting_kind::text("otherGameStoreAddress", "",
                       "The store page of the maker's other game, offered at the start and by the more-games icon"),
    setting_kind::text("makerSiteAddress", "", "The maker's web site; the terms page is under it"),
    setting_kind::text("supportPortalAddress", "", "The maker's support page"),
    setting_kind::text("facebookPhotoPrefix", "", "What goes before a Facebook id to fetch its profile picture"),
    setting_kind::text("simulatorFacebookName", "Sample Player",
                       "The name of the Facebook player the development simulator signs in as"),
    setting_kind::text("simulatorFacebookEmail", "sample.player@tessaly.example", "That player's e-mail address"),
    setting_kind::text("simulatorFacebookID", "000000", "That player's Facebook id"),
    setting_kind::text("simulatorAppleGivenName", "Sample",
                       "The given name of the Apple player the development simulator signs in as"),
    setting_kind::text("simulatorAppleFamilyName", "Player", "That player's family name"),
    setting_kind::text("simulatorAppleEmail", "sample.apple@tessaly.example", "That player's e-mail address"),
};

// The position of a setting in the table, or the table's size when there is none of that name.
constexpr std::size_t settingIndex(std::string_view name) {
  std::size_t i = 0;
  while (i < kSettingTable.size() && kSettingTable[i].name != name) ++i;
  return i;
}

// A setting named in code: the literal is looked up while compiling, and a name the table does
// not hold, or one of another kind, is an error there (the throw is never reached at run time).
template <SettingKind Kind>
struct SettingKey {
  consteval SettingKey(const char* name) : index(settingIndex(name)) {
    if (index == kSettingTable.size()) throw "no setting of this name in setting_table.h";
    if (kSettingTable[index].kind != Kind) throw "this setting holds another kind of value";
  }
  std::size_t index;
};
using TextSetting = SettingKey<SettingKind::Text>;
using NumberSetting = SettingKey<SettingKind::WholeNumber>;

}  // namespace tessaly
