#include "bible/shipped_text.h"

namespace tessaly {

std::string shippedTextNotice(std::string_view translation) {
  if (translation == "KJV") return "Scripture text: King James Version (public domain).";
  // Four verses come from its footnotes and one passage is renumbered, so the name says
  // "based on": the translation's terms reserve its name for the text as published.
  return "Scripture text based on the World English Bible (public domain).";
}

std::string shippedTextShortName(std::string_view translation) { return translation == "KJV" ? "KJV" : "WEB"; }

}  // namespace tessaly
