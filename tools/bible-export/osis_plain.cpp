#include "osis_plain.h"

#include <array>
#include <cstdint>

namespace bible_export {
namespace {

struct Tag {
  std::string_view name;
  std::string_view attributes;
  bool closing = false;
  bool selfClosing = false;
};

Tag parseTag(std::string_view inside) {
  Tag tag;
  if (!inside.empty() && inside.front() == '/') {
    tag.closing = true;
    inside.remove_prefix(1);
  }
  if (!inside.empty() && inside.back() == '/') {
    tag.selfClosing = true;
    inside.remove_suffix(1);
  }
  const std::size_t end = inside.find_first_of(" \t\n");
  tag.name = inside.substr(0, end);
  tag.attributes = end == std::string_view::npos ? std::string_view{} : inside.substr(end);
  return tag;
}

bool hasAttribute(const Tag& tag, std::string_view name, std::string_view value) {
  const std::string pattern = " " + std::string(name) + "=\"" + std::string(value) + "\"";
  return tag.attributes.find(pattern) != std::string_view::npos;
}

bool hasAttributeNamed(const Tag& tag, std::string_view name) {
  return tag.attributes.find(" " + std::string(name) + "=\"") != std::string_view::npos;
}

// Elements whose whole content is not verse text.
bool droppedElement(std::string_view name) { return name == "note" || name == "title" || name == "speaker"; }

// Elements that only carry markup around words and so never stand between two words.
bool inlineElement(std::string_view name) {
  constexpr std::array<std::string_view, 10> names = {"w",       "transChange", "divineName", "q",   "seg",
                                                      "foreign", "name",        "hi",         "rdg", "catchWord"};
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

bool endOfBook(const Tag& tag) {
  if (tag.name != "div") return false;
  if (hasAttribute(tag, "type", "book") && hasAttributeNamed(tag, "eID")) return true;
  return hasAttribute(tag, "type", "glossary") || hasAttribute(tag, "type", "introduction");
}

bool wordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A note stands right after the word or mark it explains; some modules drop the white space
// that followed it, so the text after a dropped note needs a space when a new word starts there.
bool endsWord(std::string_view s) {
  if (s.empty()) return false;
  if (wordByte(s.back())) return true;
  if (std::string_view(",;:.!?)").find(s.back()) != std::string_view::npos) return true;
  return endsWith(s, "\u201D") || endsWith(s, "\u2019");
}

bool startsWord(std::string_view s) {
  if (s.empty()) return false;
  if (wordByte(s.front()) || s.front() == '(') return true;
  return startsWith(s, "\u201C") || startsWith(s, "\u2018");
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes the entity at the start of `s` ("&amp;" …) into `out`; returns the bytes consumed,
// or 0 when `s` does not start with a known entity.
std::size_t decodeEntity(std::string_view s, std::string& out) {
  const std::size_t end = s.find(';');
  if (end == std::string_view::npos || end > 10) return 0;
  const std::string_view body = s.substr(1, end - 1);
  if (body == "amp")
    out += '&';
  else if (body == "lt")
    out += '<';
  else if (body == "gt")
    out += '>';
  else if (body == "quot")
    out += '"';
  else if (body == "apos")
    out += '\'';
  else if (body.size() > 1 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    std::uint32_t cp = 0;
    for (char c : body.substr(hex ? 2 : 1)) {
      const int digit = (c >= '0' && c <= '9')        ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
      if (digit < 0) return 0;
      cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    }
    appendUtf8(out, cp);
  } else {
    return 0;
  }
  return end + 1;
}

bool spaceByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Marks some modules leave in their text: the KJV's paragraph signs (¶) and the odd
// character-style code of the format the module was made from ("\\nd LORD").
std::string dropStrayMarks(std::string_view s, int& dropped) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (startsWith(s.substr(i), "\u00B6")) {
      i += std::string_view("\u00B6").size();
      ++dropped;
      continue;
    }
    if (s[i] == '\\') {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] >= 'a' && s[j] <= 'z') ++j;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      if (j > i + 1) {
        if (j < s.size() && s[j] == '*') ++j;
        i = j;
        ++dropped;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

std::string collapseSpaces(std::string_view s) {
  std::string out;
  bool pendingSpace = false;
  for (char c : s) {
    if (spaceByte(c)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += c;
  }
  return out;
}

}  // namespace

PlainText osisToPlain(std::string_view osis) {
  std::string raw;
  PlainText result;
  int dropDepth = 0;
  std::string_view dropName;
  bool afterNote = false;   // a note was just dropped: the next word may need a space before it
  bool afterQuote = false;  // a quotation just ended: the same, as the module leaves out that space too
  int divineNameDepth = 0;  // the divine name is printed in capitals ("LORD"), whatever the module's case

  std::size_t i = 0;
  while (i < osis.size()) {
    const char c = osis[i];
    if (c == '<') {
      const std::size_t close = osis.find('>', i);
      if (close == std::string_view::npos) break;
      const Tag tag = parseTag(osis.substr(i + 1, close - i - 1));
      i = close + 1;
      if (dropDepth > 0) {
        if (tag.name == dropName && !tag.selfClosing) dropDepth += tag.closing ? -1 : 1;
        if (dropDepth == 0 && dropName == "note") afterNote = true;
        continue;
      }
      if (endOfBook(tag)) break;
      if (tag.name == "q" && (tag.closing || (tag.selfClosing && hasAttributeNamed(tag, "eID")))) afterQuote = true;
      if (tag.name == "divineName" && !tag.selfClosing) divineNameDepth += tag.closing ? -1 : 1;
      if (droppedElement(tag.name) && !tag.closing && !tag.selfClosing) {
        dropDepth = 1;
        dropName = tag.name;
        continue;
      }
      if (!inlineElement(tag.name)) raw += ' ';  // line, paragraph, list and milestone boundaries
      continue;
    }
    if (dropDepth > 0) {
      ++i;
      continue;
    }
    if (afterNote || afterQuote) {
      if (startsWord(osis.substr(i)) && !raw.empty() && endsWord(raw)) {
        raw += ' ';
        ++(afterNote ? result.wordsSeparated : result.quotesSeparated);
      }
      afterNote = afterQuote = false;
    }
    if (c == '&') {
      const std::size_t used = decodeEntity(osis.substr(i), raw);
      if (used > 0) {
        i += used;
        continue;
      }
    }
    raw += divineNameDepth > 0 && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    ++i;
  }
  result.text = collapseSpaces(dropStrayMarks(raw, result.marksDropped));
  return result;
}

}  // namespace bible_export
