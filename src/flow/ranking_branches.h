#pragma once

namespace tessaly {

// Makes the ranking reads' answers fill the ranking (online/ranking_answers.h).
void installRankingAnswerBranches();

}  // namespace tessaly
