#pragma once
// How much of a server answer the game reads, and where it is read. Each command has a limit, a
// few times the longest answer its statement can honestly have; a longer answer counts as none.
// A long answer is parsed on a thread of its own, so that a server sending megabytes of rows
// does not hold the frames; answers are still handled in the order they came. (rt::OffLoop hands
// results back in the order its work began, so a long answer also waits for a keyring lookup
// begun before it; the requests behind that lookup wait for it anyway.)
#include <cstddef>
#include <functional>
#include <string>

namespace tessaly {

// Answers up to this size are parsed on the loop: it takes well under a millisecond.
inline constexpr std::size_t kAnswerParsedOnTheLoop = 64 * 1024;

// The longest answer read for the command at `position`.
std::size_t answerLimit(int position);

// Handles the answer text of the command at `position`, sent to `server`, as handleDBAnswer does;
// `handled` hears its outcome (false for an answer over the limit, which is handled as no answer).
void takeDBAnswer(int position, std::string text, const std::string& server,
                  std::function<void(bool answered)> handled);

}  // namespace tessaly
