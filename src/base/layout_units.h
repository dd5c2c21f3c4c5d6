#pragma once
// The screen's layout units, fonts and colours, measured at each start.
// Part of V (flow/variables.h); resetLayoutUnits sets it back to these defaults at every start.
#include <string>
#include <vector>

#include "runtime/display/geometry.h"

namespace tessaly {

// The 27 layout fractions of one screen axis, named by the digits after the decimal point.
// clang-format off
// The list stays packed (clang-format lays a macro list out anew each run).
#define TESSALY_LAYOUT_FRACTIONS(X)                                                                 \
  X(001, 0.001) X(002, 0.002) X(003, 0.003) X(004, 0.004) X(005, 0.005) X(006, 0.006) X(007, 0.007) \
  X(008, 0.008) X(009, 0.009) X(01, 0.01) X(02, 0.02) X(03, 0.03) X(04, 0.04) X(05, 0.05)         \
  X(06, 0.06) X(07, 0.07) X(08, 0.08) X(09, 0.09) X(10, 0.1) X(20, 0.2) X(30, 0.3) X(40, 0.4)      \
  X(50, 0.5) X(60, 0.6) X(70, 0.7) X(80, 0.8) X(90, 0.9)
// clang-format on

struct LayoutUnits {
  // Screen geometry and layout units.
  double W = 0, H = 0, MW = 0, MH = 0;
#define TESSALY_DECLARE_UNIT(digits, fraction) \
  double W##digits = 0;                        \
  double H##digits = 0;
  TESSALY_LAYOUT_FRACTIONS(TESSALY_DECLARE_UNIT)
#undef TESSALY_DECLARE_UNIT
  double mainFontSize = 0;
  std::vector<std::string> fonts;  // fonts[1] … fonts[6]; index 0 unused, as the game counts from 1

  // Colours (red, green, blue, opacity).
  rt::Color color1a, color2a, color3a, color4a, color0a, strokeColor1a, strokeColor2a, colorSpinText, colorSpinButton;
};

extern LayoutUnits layoutUnits;

// Layout is worked out in double, as the units are; the display takes float.
inline float f(double v) { return static_cast<float>(v); }

void resetLayoutUnits();

}  // namespace tessaly
