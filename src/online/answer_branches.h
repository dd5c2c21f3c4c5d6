#pragma once
// What each command's answer does. Most branches start the next command of a flow; the
// branches of account synchronisation, the ranking and the location are filled in by those
// subsystems (until then their answers are only logged).
#include "online/db_answer.h"

namespace tessaly {

void runAnswerBranch(int position, const DBAnswer& answer);

}  // namespace tessaly
