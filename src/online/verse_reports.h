#pragma once
// The verses completed and not yet acknowledged by the server. Each is kept in a small file
// (verse-reports.json in the documents folder, one report a line) from the moment it is
// completed until the server has answered its report with success, so verses played without
// a connection reach the server once it answers again, at a later start if need be.
#include <string>
#include <vector>

namespace tessaly {

// Reports a completed verse ("book:chapter:verse"); it waits in the file until acknowledged.
void reportVerse(const std::string& verse);
// Reports the verses of a completed passage: those not waiting already are added to the file
// in one durable write, then each is sent.
void reportVerses(const std::vector<std::string>& verses);
// Sends every waiting report that is not already on its way (at start, and by the retry).
void sendWaitingVerseReports();
// Reads the waiting reports of an earlier run. A file that cannot be read whole is kept aside,
// and every verse that can still be read from it waits again.
void loadWaitingVerseReports();
std::vector<std::string> waitingVerseReports();

}  // namespace tessaly
