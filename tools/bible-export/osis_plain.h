#pragma once
// Turns one verse entry of an OSIS-encoded SWORD module into the plain text the game shows.
#include <string>
#include <string_view>

namespace bible_export {

struct PlainText {
  std::string text;
  // Places where dropping a note would have glued two words together ("born<note/>Son").
  int wordsSeparated = 0;
  // Quotations whose closing mark the module glues to the next word ("all righteousness.”</q>Then").
  int quotesSeparated = 0;
  // Paragraph signs and stray format codes removed.
  int marksDropped = 0;
};

// Keeps the words of the verse and nothing else: notes, titles (Psalm superscriptions, acrostic
// letters, section headings), speaker labels, Strong's and morphology markup, paragraph and
// poetry milestones are dropped; anything after the end of the book (the WEB appends its
// glossary to the last verse) is dropped too. Entities are decoded, every run of white space
// becomes one space, and the text is trimmed. A word that follows a dropped note or the end of
// a quotation right after a word's end or a closing mark is parted from it by a space.
PlainText osisToPlain(std::string_view osis);

}  // namespace bible_export
