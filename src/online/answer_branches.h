#pragma once
// What each command's answer does. Most branches start the next command of a flow. The
// branches of flows that sit above the protocol (account synchronisation at start-up, the
// ranking screen) are set by those flows when the game starts; until one is set, its answers
// are only logged.
#include <string_view>

#include "online/db_answer.h"

namespace tessaly {

using AnswerBranch = void (*)(const DBAnswer&);

void runAnswerBranch(int position, const DBAnswer& answer);
// Makes `branch` handle the answers of the named command (one of the server commands).
void setAnswerBranch(std::string_view command, AnswerBranch branch);

// The server's refusal of a secret that a move of the game to another device made void.
inline constexpr std::string_view kMovedAwayError = "moved to another device";
// Makes `handler` run, before the command's branch, for every answer with that refusal.
void setMovedAwayHandler(void (*handler)());

}  // namespace tessaly
