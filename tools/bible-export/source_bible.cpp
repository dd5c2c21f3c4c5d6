/*
 * Builds a map with one plain text per KJV verse in four steps whose order matters. The game's
 * tables are first checked against SWORD's KJV system, then each verse is fetched by its KJV
 * reference and stripped by osisToPlain, then the listed moves cut up source verses, and last the
 * verses still empty take the reading from their footnote. Raw entries are kept beside the plain
 * texts because that last step needs the notes osisToPlain drops. A failing step fills the error
 * string and returns the map as far as it got, so callers must look at the error first.
 */
#include "source_bible.h"

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <string_view>

#include "bible/book_data.h"
#include "osis_plain.h"

namespace bible_export {
namespace {

std::string refText(const char* osisBook, int chapter, int verse) {
  return std::string(osisBook) + "." + std::to_string(chapter) + "." + std::to_string(verse);
}

const sword::VersificationMgr::System* kjvSystem() {
  return sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem("KJV");
}

// The game's tables and SWORD's KJV versification must agree verse for verse.
std::string checkTables() {
  // This null check also covers describe, which uses the KJV system unchecked; readTranslation
  // therefore calls checkTables before anything else.
  const auto* kjv = kjvSystem();
  if (kjv == nullptr || kjv->getBookCount() < tessaly::kBooksInBible) return "SWORD has no KJV versification";
  for (int b = 1; b <= tessaly::kBooksInBible; ++b) {
    // SWORD counts books from 0 and the game's tables from 1, so book 45 here is getBook(44).
    const auto* book = kjv->getBook(b - 1);
    if (book->getChapterMax() != tessaly::chaptersInBook(b)) {
      return std::string("chapter count of ") + book->getOSISName() + " differs from the game's table";
    }
    for (int c = 1; c <= book->getChapterMax(); ++c) {
      if (book->getVerseMax(c) != tessaly::versesInChapter(b, c)) {
        return "verse count of " + refText(book->getOSISName(), c, 0) + " differs from the game's table";
      }
    }
  }
  return "";
}

// The reading a footnote gives for words the translation leaves out of its text: the note's
// <rdg>, or else what its quotation marks enclose ("Some manuscripts add: “…”").
std::string noteReading(std::string_view osis) {
  const std::size_t note = osis.find("<note");
  if (note == std::string_view::npos) return "";
  const std::size_t noteEnd = osis.find("</note>", note);
  // Only the first note is searched, so a reading in a second note is not found.
  const std::string_view body = osis.substr(note, noteEnd == std::string_view::npos ? osis.npos : noteEnd - note);
  const std::size_t rdg = body.find("<rdg");
  if (rdg != std::string_view::npos) {
    const std::size_t open = body.find('>', rdg);
    const std::size_t close = body.find("</rdg>", rdg);
    if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
      return osisToPlain(body.substr(open + 1, close - open - 1)).text;
    }
  }
  const std::string_view open = "\u201C", close = "\u201D";
  // First opening mark to last closing mark, so a quotation nested inside the reading stays whole.
  // The marks take several bytes in UTF-8, hence open.size() below and not 1.
  const std::size_t first = body.find(open);
  const std::size_t last = body.rfind(close);
  if (first == std::string_view::npos || last == std::string_view::npos || last <= first) return "";
  return osisToPlain(body.substr(first + open.size(), last - first - open.size())).text;
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string describe(const VerseRef& r) {
  return std::string(kjvSystem()->getBook(r.book - 1)->getOSISName()) + "." + std::to_string(r.chapter) + "." +
         std::to_string(r.verse);
}

class Module {
 public:
  explicit Module(const std::string& name) : module_(manager_.getModule(name.c_str())) {
    // Leaves key_ null, and open() then reports false; entry uses both pointers unchecked, so
    // open() has to be asked first.
    if (module_ == nullptr) return;
    key_.reset(static_cast<sword::VerseKey*>(module_->createKey()));
    key_->setIntros(false);
    // With normalizing on, a verse number past the end of a chapter would roll over into the next
    // chapter instead of counting as an error.
    key_->setAutoNormalize(false);
  }
  bool open() const { return module_ != nullptr && key_ != nullptr; }

  // The raw entry of a KJV reference, or nothing when the module's versification lacks it.
  std::optional<std::string> entry(const VerseRef& r) {
    const std::string wanted = describe(r);
    key_->setText(wanted.c_str());
    // The key is read back and compared, so a reference that SWORD turned into another one counts
    // as lacking and does not deliver the wrong verse's text.
    if (key_->popError() != 0 || wanted != key_->getOSISRef()) return std::nullopt;
    module_->setKey(*key_);
    return std::string(module_->getRawEntry());
  }

 private:
  // Must stay declared before module_, which the constructor gets from it; the manager owns the
  // module, while the key from createKey is ours to free.
  sword::SWMgr manager_;
  sword::SWModule* module_;
  std::unique_ptr<sword::VerseKey> key_;
};

}  // namespace

std::vector<Translation> shippedTranslations() {
  // The WEB follows the Majority Text and ends Romans 14 with the doxology (its 14:24-26);
  // the KJV has the same words as Romans 16:25-27, where its own note says the TR puts them.
  Move romansDoxology{{45, 14, 23},
                      {{{45, 14, 23}, ""},
                       {{45, 16, 25}, "Now to him who is able"},
                       {{45, 16, 26}, "but now is revealed"},
                       {{45, 16, 27}, "to the only wise God"}}};
  return {{"KJV", "engKJV2006eb", {}}, {"NASB", "engWEB2015eb", {romansDoxology}}};
}

std::map<VerseRef, std::string> readTranslation(const Translation& translation, Report& report, std::string& error) {
  std::map<VerseRef, std::string> verses;
  error = checkTables();
  if (!error.empty()) return verses;
  Module module(translation.module);
  if (!module.open()) {
    error = "SWORD module " + translation.module + " is not installed";
    return verses;
  }

  std::map<VerseRef, std::string> raws;
  for (int b = 1; b <= tessaly::kBooksInBible; ++b) {
    for (int c = 1; c <= tessaly::chaptersInBook(b); ++c) {
      for (int v = 1; v <= tessaly::versesInChapter(b, c); ++v) {
        const VerseRef r{b, c, v};
        std::optional<std::string> raw = module.entry(r);
        // A reference the module lacks ends the run, but an entry whose plain text is empty passes
        // here and may still be filled by a move or a footnote.
        if (!raw) {
          error = translation.module + " has no verse " + describe(r);
          return verses;
        }
        PlainText plain = osisToPlain(*raw);
        report.wordsSeparated += plain.wordsSeparated;
        report.quotesSeparated += plain.quotesSeparated;
        report.marksDropped += plain.marksDropped;
        verses[r] = std::move(plain.text);
        raws[r] = std::move(*raw);
      }
    }
  }

  for (const Move& move : translation.moves) {
    // A copy, because the first piece may overwrite the source verse while later pieces are still
    // to be cut from it.
    const std::string source = verses[move.source];
    std::vector<std::size_t> starts;
    for (const Move::Piece& piece : move.pieces) {
      const std::size_t at = piece.opening.empty() ? 0 : source.find(piece.opening);
      // Pieces must be listed in the order of the text: each opening has to start after the one
      // before. All cuts are found before the first verse is changed.
      if (at == std::string::npos || (!starts.empty() && at <= starts.back())) {
        error = describe(move.source) + " no longer holds \"" + piece.opening + "\" where expected";
        return verses;
      }
      starts.push_back(at);
    }
    for (std::size_t i = 0; i < move.pieces.size(); ++i) {
      // A piece ends where the next one starts, the last at the end of the source. Romans 14:23
      // thus keeps the words before "Now to him who is able", and trimmed takes off the space left
      // at the cut.
      const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : source.size();
      const VerseRef target = move.pieces[i].target;
      // This needs the target still empty, which is why the moves run before the footnote readings
      // are filled in.
      if (target != move.source && !verses[target].empty()) {
        error = describe(target) + " already has a text; moving " + describe(move.source) + " there would lose it";
        return verses;
      }
      verses[target] = trimmed(std::string_view(source).substr(starts[i], end - starts[i]));
      if (target != move.source) report.notes.push_back(describe(target) + ": from " + describe(move.source));
    }
  }

  for (auto& [ref, text] : verses) {
    if (!text.empty()) continue;
    text = noteReading(raws[ref]);
    if (text.empty()) {
      error = describe(ref) + " has no text in " + translation.module;
      return verses;
    }
    report.notes.push_back(describe(ref) + ": the reading of its footnote");
  }
  report.verses = static_cast<int>(verses.size());
  return verses;
}

}  // namespace bible_export
