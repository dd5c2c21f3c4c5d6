#pragma once
// The table of the gamer record's fields (gamer_field_table.h) and the operations it drives:
// the repair rule, game.json's object form, and later the server row.
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "state/gamer_record.h"

namespace tessaly {

struct GamerDefault {
  enum class Kind { None, Text, Number, StartingGold, StartingLives };
  Kind kind = Kind::None;
  std::string_view text;
  double number = 0;
};

enum class ServerMirror { Local, Sync, ReadOnly, SentWhenSet };

struct GamerFieldSpec {
  std::string_view name;
  GamerField GamerRecord::*member;
  GamerDefault defaultValue;
  std::string_view serverColumn;  // empty when the field stays on the device
  ServerMirror mirror;
};

// Every field, in table order.
std::span<const GamerFieldSpec> gamerFields();
const GamerFieldSpec* findGamerField(std::string_view name);

// The default the repair rule would give now (gold and lives depend on the simulator flag and
// on V), or null for a field without one.
nlohmann::json gamerDefault(const GamerFieldSpec& entry);

// Repair rule: every absent field of the table gets its default; present values, whatever
// their kind, and unknown fields stay as they are.
void setUnsetGamerVariables();

// game.json's object: every present field and every unknown field.
nlohmann::json gamerRecordToJson(const GamerRecord& record);
// The record an object of game.json describes; a key with a null value counts as absent.
GamerRecord gamerRecordFromJson(const nlohmann::json& object);

}  // namespace tessaly
