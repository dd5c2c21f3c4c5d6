#include "online/verse_reports.h"

#include <algorithm>
#include <unordered_set>

#include "base/bounded_json.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "online/access_db.h"
#include "online/online_state.h"
#include "runtime/core/files.h"
#include "runtime/runtime.h"
#include "state/file_ops.h"
#include "state/kept_aside.h"
#include "state/verse_text.h"

namespace tessaly {

namespace {

constexpr const char* kReportsFile = "verse-reports.json";
// Without a connection the reports are tried again, a little later each time.
constexpr double kFirstRetry = 30000;
constexpr double kLongestRetry = 600000;

// One report a line, as a JSON text: a new report is added at the end of the file, so that
// playing offline for long does not write the whole list again for every verse. Earlier runs
// wrote one JSON list; it is still read.
std::string lineOf(const std::string& verse) {
  if (std::all_of(verse.begin(), verse.end(), [](char c) { return (c >= '0' && c <= '9') || c == ':'; })) {
    return '"' + verse + "\"\n";
  }
  return nlohmann::json(verse).dump() + '\n';  // not a verse text: the next start drops it
}

std::string fileText() {
  std::string lines;
  for (const std::string& verse : onlineState.waitingVerseReports) lines += lineOf(verse);
  return lines;
}

void save() {
  onlineState.verseReportsSavePending = false;
  saveFile({.filename = kReportsFile, .contents = fileText()});
}

void addToFile(const std::string& lines) {
  const auto path = rt::app().files().pathFor(kReportsFile, rt::Folder::Documents);
  const std::string problem = path ? rt::appendToFileDurably(*path, lines) : "no documents folder";
  if (!problem.empty()) {
    zprint('a', "error saving file:", kReportsFile, " (", problem, ")");
    save();  // the whole list, as before
  }
}

// The file as it stands at the end of this frame: the acknowledgements that come in together
// (all the waiting reports once a connection is back) write it once. Until then a report
// already taken may still be in the file; sent again at the next start, the server keeps it once.
void saveSoon() {
  if (onlineState.verseReportsSavePending) return;
  onlineState.verseReportsSavePending = true;
  go2(Step{0, "save verse reports", [] {
             if (onlineState.verseReportsSavePending) save();
           }});
}

void retryLater() {
  if (onlineState.verseReportRetryPending) return;
  onlineState.verseReportRetryPending = true;
  onlineState.verseReportRetryDelay = onlineState.verseReportRetryDelay > 0
                                          ? std::min(2 * onlineState.verseReportRetryDelay, kLongestRetry)
                                          : kFirstRetry;
  go2(Step{onlineState.verseReportRetryDelay, "retry verse reports", [] {
             onlineState.verseReportRetryPending = false;
             sendWaitingVerseReports();
           }});
}

void send(const std::string& verse) {
  onlineState.verseReportsOnTheirWay.push_back(verse);
  auto params = std::make_shared<DBParams>();
  params->command = "reportProgress";
  params->inputs.progress = verse;
  params->onReply = [verse](bool answered) {
    auto& away = onlineState.verseReportsOnTheirWay;
    away.erase(std::remove(away.begin(), away.end(), verse), away.end());
    if (!answered) return retryLater();
    const bool wasOffline = onlineState.verseReportRetryDelay > 0;
    onlineState.verseReportRetryDelay = 0;
    auto& waiting = onlineState.waitingVerseReports;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), verse), waiting.end());
    onlineState.waitingVerseReportSet.erase(verse);
    saveSoon();
    if (wasOffline) sendWaitingVerseReports();  // the connection is back: the others follow
  };
  accessDB(params);
}

}  // namespace

void reportVerse(const std::string& verse) { reportVerses({verse}); }

void reportVerses(const std::vector<std::string>& verses) {
  std::string lines;
  for (const std::string& verse : verses) {
    if (!onlineState.waitingVerseReportSet.insert(verse).second) continue;
    onlineState.waitingVerseReports.push_back(verse);
    lines += lineOf(verse);
  }
  if (!lines.empty()) addToFile(lines);
  for (const std::string& verse : verses) send(verse);
}

void sendWaitingVerseReports() {
  // Without a connection one report asks first, so that a device offline for weeks does not
  // send its thousands of reports at every retry; once it is taken, the others follow.
  const bool probe = onlineState.verseReportRetryDelay > 0;
  const std::unordered_set<std::string> away(onlineState.verseReportsOnTheirWay.begin(),
                                             onlineState.verseReportsOnTheirWay.end());
  if (probe && !away.empty()) return;  // one is asking already
  const std::vector<std::string> waiting = onlineState.waitingVerseReports;
  for (const std::string& verse : waiting) {
    if (away.contains(verse)) continue;
    send(verse);
    if (probe) return;
  }
}

void loadWaitingVerseReports() {
  onlineState.waitingVerseReports.clear();
  onlineState.waitingVerseReportSet.clear();
  const auto text = loadFile({.filename = kReportsFile});
  if (!text) return;
  auto keep = [](const nlohmann::json& entry) {
    if (!entry.is_string() || !parseVerseText(entry.get<std::string>())) return false;
    if (onlineState.waitingVerseReportSet.insert(entry.get<std::string>()).second) {
      onlineState.waitingVerseReports.push_back(entry.get<std::string>());
    }
    return true;
  };
  bool rewrite = false;
  const auto first = text->find_first_not_of(" \t\r\n");
  if (first != std::string::npos && (*text)[first] == '[') {
    const nlohmann::json list = parseBoundedJson(*text);
    if (!list.is_array()) {
      // Never dropped: every verse that can still be read waits again, and the file is kept
      // aside as it was, once the verses recovered from it are safely written in its place.
      for (const std::string& verse : salvageVerseTexts(*text)) keep(verse);
      const auto kept = replaceKeepingAside(kReportsFile, "unreadable", fileText());
      zprint('D', kReportsFile, " is not a list; ", onlineState.waitingVerseReports.size(),
             " reports recovered, kept aside as ", kept.value_or("(not kept: it stays as it was)"));
      return;
    }
    for (const auto& entry : list) keep(entry);
    rewrite = true;  // into lines, so that the next report can be added at the end
  } else {
    // Only whole lines: the end of a line being added when the game stopped is dropped, and
    // the file written again so that the next report starts a line of its own.
    std::size_t start = 0;
    for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1) {
      if (!keep(parseBoundedJson(std::string_view(*text).substr(start, end - start)))) rewrite = true;
    }
    if (start < text->size()) rewrite = true;
  }
  if (rewrite) save();
  zprint('D', onlineState.waitingVerseReports.size(), " verse reports wait from an earlier run");
}

std::vector<std::string> waitingVerseReports() { return onlineState.waitingVerseReports; }

}  // namespace tessaly
