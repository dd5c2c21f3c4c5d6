/*
 * Ties each ranking command's name to the function that handles its answer; the name must match
 * the one the command is sent under, or the answer does not reach its handler.
 */
#include "flow/ranking_branches.h"

#include "online/answer_branches.h"
#include "online/ranking_answers.h"

namespace tessaly {

void installRankingAnswerBranches() {
  setAnswerBranch("getTopPlayerFromCronRank", getTopPlayerFromCronRankAnswer);
  setAnswerBranch("rankPlayersAndGetRange", rankPlayersAndGetRangeAnswer);
  setAnswerBranch("rankPlayersAndReturnMyRank", rankPlayersAndReturnMyRankAnswer);
  setAnswerBranch("getTopPlayer", getTopPlayerAnswer);
  setAnswerBranch("get6playersAbove", get6playersAboveAnswer);
  setAnswerBranch("get2playersBelow", get2playersBelowAnswer);
}

}  // namespace tessaly
