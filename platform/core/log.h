#pragma once
// The game's log. Every line has a level; the terminal (standard error) shows
// warnings and errors (everything with --verbose), and the log file, once the
// runtime has opened it in the data folder, gets every line with a timestamp.
#include <string>
#include <string_view>

namespace dm::log {

enum class Level { kDebug, kInfo, kWarning, kError };

// Developer detail: what a weapon's counter reads, advert events.
void Debug(std::string_view message);
void Info(std::string_view message);
void Warn(std::string_view message);
void Error(std::string_view message);
void Write(Level level, std::string_view message);

// Appends to this file from now on (empty closes it). Returns false when the
// file cannot be opened; the log then keeps to standard error.
bool OpenFile(const std::string& path);
// Starts a fresh file for this run: `path` becomes `path`.1, .1 becomes .2 and
// so on, keeping `keepOld` earlier runs, then opens `path`. Returns false (and
// says why in `error`) when the file cannot be opened.
bool OpenRotated(const std::string& path, int keepOld, std::string& error);
// The lowest level shown on the terminal (warnings by default).
void SetTerminalLevel(Level level);
// Lines are still kept but not printed to standard error (tests keep quiet).
void SetQuiet(bool quiet);
// The last lines logged, newest last, every level (for tests and the in-game
// error screen).
std::string Tail(size_t lines);

// Text from outside the game (a file name, a line of a file) made safe to
// print: control characters and bytes that are not UTF-8 become \xNN, so a
// message never moves the cursor or garbles the terminal.
std::string Printable(std::string_view text);

}  // namespace dm::log
