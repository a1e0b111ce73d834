#pragma once
// The debug log: every line goes to standard error and, once the runtime has
// opened it, to "dunmarch.log" in the data folder.
#include <string>
#include <string_view>

namespace dm::log {

void Info(std::string_view message);
void Warn(std::string_view message);
void Error(std::string_view message);

// Appends to this file from now on (empty closes it). Returns false when the
// file cannot be opened; the log then keeps to standard error.
bool OpenFile(const std::string& path);
// Lines are still kept but not printed to standard error (tests keep quiet).
void SetQuiet(bool quiet);
// The last lines logged, newest last (for tests and the in-game error screen).
std::string Tail(size_t lines);

// Text from outside the game (a file name, a line of a file) made safe to
// print: control characters and bytes that are not UTF-8 become \xNN, so a
// message never moves the cursor or garbles the terminal.
std::string Printable(std::string_view text);

}  // namespace dm::log
