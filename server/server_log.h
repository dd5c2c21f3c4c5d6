#pragma once
// The server's log: one line per event on standard error, with the time (left to the journal
// when it runs the server). What players send is shown only in refusals and database errors,
// with every quoted value masked (no device id, e-mail or name reaches
// the log), cut short and with every byte outside printable ASCII written as \xNN, so no log
// line can be forged or broken by what arrives.
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::server {

void logLine(std::string_view line);
// The text as a log can show it: at most `limit` bytes, non-printable bytes as \xNN.
std::string loggable(std::string_view text, std::size_t limit = 300);
// A refused statement as the log shows it: the shape, each quoted value as '?', then loggable.
std::string maskedStatement(std::string_view text);
// A database's error as the log shows it. The database quotes the values it names without
// escaping them ("Incorrect integer value: 'O'Brien' for column …"): each value the statement
// carried is taken out first, then each quoted span, one ending only at a quote that no letter
// or digit follows, is shown as '?'; then loggable.
std::string maskedDatabaseError(std::string_view error, const std::vector<std::string>& values = {});

}  // namespace tessaly::server
