/*
 * Expands the field list into one table pairing each field's name with a pointer to its member in
 * the record, its default and its server column. Repair, saving and loading reach the fields
 * through that pointer, so a new row in the list is covered by all three. Defaults for gold and
 * lives are read from shared state at call time, so that state must be set before the repair runs.
 */
#include "state/gamer_fields.h"

#include <algorithm>
#include <array>

#include "base/diagnostics.h"
#include "base/process_flags.h"
#include "state/records_state.h"

namespace tessaly {
namespace {

// The rows of the field list are written with these short names, so they must be declared before
// the list is expanded below.
constexpr GamerDefault text(std::string_view t) { return {GamerDefault::Kind::Text, t, 0}; }
constexpr GamerDefault number(double n) { return {GamerDefault::Kind::Number, {}, n}; }
constexpr GamerDefault startingGold{GamerDefault::Kind::StartingGold, {}, 0};
constexpr GamerDefault startingLives{GamerDefault::Kind::StartingLives, {}, 0};
constexpr GamerDefault noDefault{};

constexpr ServerMirror Local = ServerMirror::Local;
constexpr ServerMirror Sync = ServerMirror::Sync;
constexpr ServerMirror ReadOnly = ServerMirror::ReadOnly;
constexpr ServerMirror SentWhenSet = ServerMirror::SentWhenSet;

// The member's name also becomes its game.json key: after a rename, the old key would load as an
// unknown field and the renamed one would get its default.
#define TESSALY_GAMER_ROW(field, value, column, mirror) {#field, &GamerRecord::field, value, column, mirror},
const std::array kFields = std::to_array<GamerFieldSpec>({TESSALY_GAMER_FIELDS(TESSALY_GAMER_ROW)});
#undef TESSALY_GAMER_ROW

}  // namespace

std::span<const GamerFieldSpec> gamerFields() { return kFields; }

const GamerFieldSpec* findGamerField(std::string_view name) {
  const auto it = std::find_if(kFields.begin(), kFields.end(), [&](const GamerFieldSpec& s) { return s.name == name; });
  return it == kFields.end() ? nullptr : &*it;
}

nlohmann::json gamerDefault(const GamerFieldSpec& entry) {
  const GamerDefault& d = entry.defaultValue;
  // Going through GamerField turns whole doubles into integers, so number(43) gives 43 and not
  // 43.0; with no default the value stays null.
  GamerField value;
  switch (d.kind) {
    case GamerDefault::Kind::None: break;
    case GamerDefault::Kind::Text: value = d.text; break;
    case GamerDefault::Kind::Number: value = d.number; break;
    case GamerDefault::Kind::StartingGold:
      value = processFlags.simulator ? recordsState.defaultGoldSimulator : recordsState.defaultGold;
      break;
    case GamerDefault::Kind::StartingLives:
      value = processFlags.simulator ? recordsState.defaultLivesSimulator : recordsState.defaultLives;
      break;
  }
  return value.json();
}

void setUnsetGamerVariables() {
  zprint('a', "Starting setUnsetGamerVariables");
  for (const GamerFieldSpec& entry : kFields) {
    GamerField& field = G.*entry.member;
    // A field without a default is set to null here, so it remains absent.
    if (field.absent()) field.setJson(gamerDefault(entry));
  }
  zprint('a', "Ending setUnsetGamerVariables");
}

nlohmann::json gamerRecordToJson(const GamerRecord& record) {
  // Unknown fields go in first, so a known field with the same key wins.
  nlohmann::json object = record.unknownFields.is_object() ? record.unknownFields : nlohmann::json::object();
  for (const GamerFieldSpec& entry : kFields) {
    const GamerField& field = record.*entry.member;
    if (!field.absent()) object[std::string(entry.name)] = field.json();
  }
  return object;
}

GamerRecord gamerRecordFromJson(const nlohmann::json& object) {
  GamerRecord record;
  if (!object.is_object()) return record;
  for (const auto& [key, value] : object.items()) {
    if (const GamerFieldSpec* entry = findGamerField(key)) {
      (record.*entry->member).setJson(value);
    } else {
      record.unknownFields[key] = value;
    }
  }
  return record;
}

}  // namespace tessaly
