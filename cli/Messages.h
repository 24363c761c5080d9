// The front end's words: every Problem as one German line, the exit status
// that goes with it, and the texts that --help shares with the messages.
#pragma once

#include "Problem.h"
#include "SafeFile.h"

#include <string>
#include <string_view>

namespace beugung::cli {

constexpr int ExitWriteFailed = 1;  // a result could not be written
constexpr int ExitUsage = 2;        // a mistake in the command line

// One line without the program name; main prints "beugung: <line>". Control
// characters and bytes that are no UTF-8 in what the user typed are shown
// escaped ("\n", "\x1b"), so that the message stays one line and cannot
// steer the terminal.
std::string Phrase(const Problem& problem);

// ExitUsage for the command line's mistakes, ExitWriteFailed for output.
int ExitStatusOf(const Problem& problem);

using files::SystemErrorText;

// What the option of a setting accepts: "ganze Volt von 8 bis 640".
std::string AcceptedValues(SettingKind kind);

// What a value option takes, for the message when its value is missing.
std::string AcceptedBy(std::string_view option);

// „text“ in German quotation marks, as the messages quote what the user typed.
std::string Quoted(std::string_view text);

}  // namespace beugung::cli
