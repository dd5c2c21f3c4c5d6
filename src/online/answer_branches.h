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

}  // namespace tessaly
