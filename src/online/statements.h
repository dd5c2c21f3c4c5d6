#pragma once
// The statement text of a command, built from the values G and V hold at this moment and those
// its caller hands in.
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// What a command's caller gives its statement, besides G and V.
struct StatementInputs {
  std::string progress;  // reportProgress: the verse reported, book:chapter:verse
};

// None for getLocation and the unused positions, and (logged) when the shape cannot be filled.
std::optional<std::string> buildStatement(int position, const StatementInputs& inputs = {});

// The device's local time as the last-played column holds it: HH:MM:00.
std::string localTimeLastPlayed();

// The amount of a store price text: its number, leaving out a currency sign in front.
double purchaseAmount(std::string_view price);

}  // namespace tessaly
