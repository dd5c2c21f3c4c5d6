#pragma once
// The Bible's book tables, indexed from 1 as the game counts books and chapters (index 0 unused).
// Part of V (flow/variables.h); resetBibleTables sets it back to these defaults at every start.
#include <string>
#include <vector>

namespace tessaly {

struct BibleTables {
  // Bible tables, indexed from 1 as the game counts books and chapters (index 0 unused).
  std::vector<std::string> bookNames, bookFilenames;
  std::vector<std::vector<std::string>> bookNamesAndAbbrevs;
  std::vector<int> numberOfBookChapters, numberOfVersesPerBook;
  std::vector<std::vector<int>> versesInBookChapters;
};

extern BibleTables bibleTables;

void resetBibleTables();

}  // namespace tessaly
