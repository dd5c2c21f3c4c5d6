#include "online/verse_reports.h"

#include <algorithm>
#include <unordered_set>

#include "base/bounded_json.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/variables.h"
#include "online/access_db.h"
#include "state/file_ops.h"
#include "state/verse_text.h"

namespace tessaly {

namespace {

constexpr const char* kReportsFile = "verse-reports.json";
// Without a connection the reports are tried again, a little later each time.
constexpr double kFirstRetry = 30000;
constexpr double kLongestRetry = 600000;

void save() {
  V.verseReportsSavePending = false;
  nlohmann::json list = V.waitingVerseReports;
  saveFile({.filename = kReportsFile, .contents = list.dump()});
}

// The file as it stands at the end of this frame: the acknowledgements that come in together
// (all the waiting reports once a connection is back) write it once. Until then a report
// already taken may still be in the file; sent again at the next start, the server keeps it once.
void saveSoon() {
  if (V.verseReportsSavePending) return;
  V.verseReportsSavePending = true;
  go2(Step{0, "save verse reports", [] {
             if (V.verseReportsSavePending) save();
           }});
}

void retryLater() {
  if (V.verseReportRetryPending) return;
  V.verseReportRetryPending = true;
  V.verseReportRetryDelay =
      V.verseReportRetryDelay > 0 ? std::min(2 * V.verseReportRetryDelay, kLongestRetry) : kFirstRetry;
  go2(Step{V.verseReportRetryDelay, "retry verse reports", [] {
             V.verseReportRetryPending = false;
             sendWaitingVerseReports();
           }});
}

void send(const std::string& verse) {
  V.verseReportsOnTheirWay.push_back(verse);
  V.newProgressReport = verse;  // the statement reads it as it is built, at once
  auto params = std::make_shared<DBParams>();
  params->command = "reportProgress";
  params->onReply = [verse](bool answered) {
    auto& away = V.verseReportsOnTheirWay;
    away.erase(std::remove(away.begin(), away.end(), verse), away.end());
    if (!answered) return retryLater();
    const bool wasOffline = V.verseReportRetryDelay > 0;
    V.verseReportRetryDelay = 0;
    auto& waiting = V.waitingVerseReports;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), verse), waiting.end());
    saveSoon();
    if (wasOffline) sendWaitingVerseReports();  // the connection is back: the others follow
  };
  accessDB(params);
}

}  // namespace

void reportVerse(const std::string& verse) {
  if (std::find(V.waitingVerseReports.begin(), V.waitingVerseReports.end(), verse) == V.waitingVerseReports.end()) {
    V.waitingVerseReports.push_back(verse);
    save();
  }
  send(verse);
}

void sendWaitingVerseReports() {
  // Without a connection one report asks first, so that a device offline for weeks does not
  // send its thousands of reports at every retry; once it is taken, the others follow.
  const bool probe = V.verseReportRetryDelay > 0;
  const std::unordered_set<std::string> away(V.verseReportsOnTheirWay.begin(), V.verseReportsOnTheirWay.end());
  if (probe && !away.empty()) return;  // one is asking already
  const std::vector<std::string> waiting = V.waitingVerseReports;
  for (const std::string& verse : waiting) {
    if (away.contains(verse)) continue;
    send(verse);
    if (probe) return;
  }
}

void loadWaitingVerseReports() {
  V.waitingVerseReports.clear();
  const auto text = loadFile({.filename = kReportsFile});
  if (!text) return;
  const nlohmann::json list = parseBoundedJson(*text);
  if (!list.is_array()) {
    zprint('D', kReportsFile, " is not a list; the reports in it are dropped");
    return;
  }
  for (const auto& entry : list) {
    if (entry.is_string() && parseVerseText(entry.get<std::string>())) {
      V.waitingVerseReports.push_back(entry.get<std::string>());
    }
  }
  zprint('D', V.waitingVerseReports.size(), " verse reports wait from an earlier run");
}

std::vector<std::string> waitingVerseReports() { return V.waitingVerseReports; }

}  // namespace tessaly
