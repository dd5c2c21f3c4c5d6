#pragma once
// G: the gamer record, saved whole as game.json. Each field holds "absent", a text or a
// number; a value of another kind read from the file is kept as it is.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "state/gamer_field_table.h"

namespace tessaly {

class GamerField {
 public:
  bool absent() const { return value_.is_null(); }
  bool isText() const { return value_.is_string(); }
  bool isNumber() const { return value_.is_number(); }
  // The text, a number in log form, or "" when absent or of another kind.
  std::string text() const;
  // The number, or 0 when absent or not a number.
  double number() const;
  const nlohmann::json& json() const { return value_; }
  void setJson(nlohmann::json v) { value_ = std::move(v); }
  void clear() { value_ = nullptr; }

  GamerField& operator=(std::string_view v) {
    value_ = std::string(v);
    return *this;
  }
  GamerField& operator=(const char* v) {
    value_ = std::string(v);
    return *this;
  }
  GamerField& operator=(const std::string& v) {
    value_ = v;
    return *this;
  }
  // Whole values are kept as whole numbers so that game.json shows 50, not 50.0.
  GamerField& operator=(double v);
  GamerField& operator=(int v) {
    value_ = v;
    return *this;
  }
  bool operator==(std::string_view v) const { return isText() && value_.get_ref<const std::string&>() == v; }
  bool operator==(double v) const { return isNumber() && value_.get<double>() == v; }

 private:
  nlohmann::json value_;
};

struct GamerRecord {
#define TESSALY_GAMER_MEMBER(field, ...) GamerField field;
  TESSALY_GAMER_FIELDS(TESSALY_GAMER_MEMBER)
#undef TESSALY_GAMER_MEMBER

  // Fields of game.json that this version does not know: kept and written back unchanged.
  nlohmann::json unknownFields = nlohmann::json::object();
};

extern GamerRecord G;

}  // namespace tessaly
