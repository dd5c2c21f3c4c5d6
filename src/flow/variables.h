#pragma once
// V: the whole run-time state of a start, rebuilt at every start and never saved. It is the sum
// of the layers' parts, each in its owner's folder and set back by its owner's reset:
//   base/layout_units.h    layoutUnits   screen size, layout units, fonts, colours
//   base/screen_groups.h   screenGroups  the screens' display groups (the registry names them)
//   base/base_state.h      baseState     log mode, screen transitions, queued alerts, pause layers
//   state/bible_tables.h   bibleTables   the book, chapter and verse tables
//   state/records_state.h  recordsState  a new player's gold and lives, the verse count
//   audio/, effects/, ui/, online/, identity/, notify/, economy/, match/, screens/, flow/:
//                          <layer>_state.h, <layer>State
// Code includes only the parts it reads; V is for what concerns the whole (a start's reset), and
// reading a part through V takes that part's header too.

namespace tessaly {

struct LayoutUnits;
struct ScreenGroups;
struct BaseState;
struct BibleTables;
struct RecordsState;
struct AudioState;
struct EffectsState;
struct UiState;
struct OnlineState;
struct IdentityState;
struct NotifyState;
struct EconomyState;
struct MatchState;
struct ScreensState;
struct FlowState;

struct Variables {
  LayoutUnits& layout;
  ScreenGroups& groups;
  BaseState& base;
  BibleTables& bible;
  RecordsState& records;
  AudioState& audio;
  EffectsState& effects;
  UiState& ui;
  OnlineState& online;
  IdentityState& identity;
  NotifyState& notify;
  EconomyState& economy;
  MatchState& match;
  ScreensState& screens;
  FlowState& flow;

  // Every part back to its defaults, the lowest layer's first.
  void reset() const;
};

extern const Variables V;

}  // namespace tessaly
