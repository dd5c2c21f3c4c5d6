#pragma once
// A saved file that cannot be read as what it should hold is never overwritten: it is kept
// beside itself, "<name>.<reason>-<UTC date and time>", with "-2", "-3", … when that name is
// taken, so that every earlier kept copy survives.
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// Renames the documents file aside; the name it was kept under, or nothing when it could not be.
std::optional<std::string> keepAside(std::string_view name, std::string_view reason);

// Writes `contents` as the documents file `name` and keeps the file it replaces aside, only once
// the new contents are safely on disk: when the write fails (a full disk), the old file stays
// where it was and the next start finds it again. The name it was kept under, or nothing when
// nothing changed (logged).
std::optional<std::string> replaceKeepingAside(std::string_view name, std::string_view reason,
                                               std::string_view contents);

}  // namespace tessaly
