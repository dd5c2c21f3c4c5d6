#include "state/gamer_record.h"

#include <cmath>

#include "base/diagnostics.h"

namespace tessaly {

GamerRecord G;

std::string GamerField::text() const {
  if (isText()) return value_.get<std::string>();
  if (isNumber()) return logText(value_.get<double>());
  return {};
}

double GamerField::number() const { return isNumber() ? value_.get<double>() : 0.0; }

GamerField& GamerField::operator=(double v) {
  // Beyond 2^53 a double no longer holds every whole number; keep such values as they are.
  if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 9007199254740992.0) {
    value_ = static_cast<long long>(v);
  } else {
    value_ = v;
  }
  return *this;
}

}  // namespace tessaly
