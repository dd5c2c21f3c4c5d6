#pragma once
// A headless runtime over a resources folder, the book tables in V and a translation in G.
// BookFileTest writes its own small book files into a fresh resources folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bible/book_tables.h"
#include "bible/verse_lookup.h"
#include "flow/process_reset.h"
#include "runtime/core/files.h"
#include "runtime/runtime.h"
#include "state/bible_tables.h"
#include "state/gamer_record.h"
#include "support/headless.h"

namespace tessaly::testing {

class BibleTest : public ::testing::Test {
 protected:
  virtual std::filesystem::path resources() const { return TESSALY_TEST_RESOURCES; }

  void SetUp() override {
    resetProcess();
    setBibleTables(bibleTables);
    savedTranslation_ = G.translation;
    G.translation = "KJV";
    runtime_ = std::make_unique<rt::Runtime>(
        rt::RuntimeOptions{.headless = true, .resources = resources(), .documents = documents_.path()});
  }
  void TearDown() override {
    runtime_.reset();
    G.translation = savedTranslation_;
  }

  TempFolder documents_;
  std::unique_ptr<rt::Runtime> runtime_;
  GamerField savedTranslation_;
};

class BookFileTest : public BibleTest {
 protected:
  std::filesystem::path resources() const override { return resources_.path(); }

  // Writes the file of `book` in the KJV slot.
  void writeBook(int book, const std::string& text) {
    const std::filesystem::path path = resources_.path() / bibleFolder("KJV") / bibleFileName(book, "KJV");
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(rt::writeWholeFileAtomic(path, text), "");
  }

  TempFolder resources_;
};

}  // namespace tessaly::testing
