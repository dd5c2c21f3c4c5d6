#include "online/verse_reports.h"

#include <algorithm>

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
  nlohmann::json list = V.waitingVerseReports;
  saveFile({.filename = kReportsFile, .contents = list.dump()});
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
    V.verseReportRetryDelay = 0;
    auto& waiting = V.waitingVerseReports;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), verse), waiting.end());
    save();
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
  const std::vector<std::string> waiting = V.waitingVerseReports;
  for (const std::string& verse : waiting) {
    const auto& away = V.verseReportsOnTheirWay;
    if (std::find(away.begin(), away.end(), verse) == away.end()) send(verse);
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
