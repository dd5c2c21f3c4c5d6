#pragma once
// The server protocol: the repeat guard, answers, rankings and verse reports.
// Part of V (flow/variables.h); resetOnlineState sets it back to these defaults at every start.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tessaly {

struct OnlineState {
  // What the statements send about this copy of the game, and the server.
  std::string gameVersion;
  int isIOS = 0;
  std::string serverPrefix;
  int numberOfNetworkRequests = 0;

  // Server protocol (accessDB): the repeat guard, the completion of each command position,
  // the last answers, and the values that commands send besides G.
  std::optional<double> lastTimeAccessedDatabase;
  std::shared_ptr<const void> lastParams;  // held by identity, and kept alive so no other record takes its address
  std::map<int, std::function<void()>> afterAccessingDBgoHere;
  std::string dbWebListenerString, webListenerString;
  int answersReadOffTheLoop = 0;  // long answers being parsed on a thread; later ones wait
  int noInternet = 0;
  std::string gettingRanking;  // ranking flag: empty (none), "preparingforbusy" or "busy"
  std::string noDBrecordYet;   // "YES" once this run decides to create a server record
  int noPromptToRestore = 0;
  std::optional<int> totalNumberOfRankingsWeHaveRoomToDisplay;  // known once the ranking was drawn
  std::vector<std::string> DB_rankList;                         // ranks of the listed players
  std::string price, itemPurchased;  // the store's price text and product of the last purchase
  std::string howManyPurchased;      // lives ":" gold of the last bundle granted, "100:250"
  int numberOfLivesReceivedForTradingGold = 0, numberOfGoldTradedForLives = 0;

  // The ranking as last answered (online/ranking_list.h).
  std::vector<std::string> DB_levelList, DB_accuracyList, DB_nickNameList, DB_locationList, DB_facebook_IDlist;
  // Verse reports not yet acknowledged (kept in verse-reports.json), those on their way now,
  // and the retry while the server cannot be reached.
  std::vector<std::string> waitingVerseReports, verseReportsOnTheirWay;
  std::unordered_set<std::string> waitingVerseReportSet;  // the same as waitingVerseReports
  bool verseReportRetryPending = false, verseReportsSavePending = false;
  double verseReportRetryDelay = 0;

  // Moving the game to another device.
  std::string transferCode;  // the code typed, until its statement is built
};

extern OnlineState onlineState;

void resetOnlineState();

}  // namespace tessaly
