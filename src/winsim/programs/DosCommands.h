#pragma once
// The built-in commands of the command interpreter, as one table of names
// and small handlers, and what the handlers share: the session, the run's
// output, and how a line changes the batch's course (GOTO, WIN, a batch
// named without CALL).
#include "winsim/programs/CommandInterpreter.h"

#include <optional>
#include <string>
#include <vector>

namespace winsim::dos {

// DOS's own words for what went wrong.
inline constexpr const char* kBadCommand = "Bad command or file name";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kAccessDenied = "Access denied";
inline constexpr const char* kInvalidDirectory = "Invalid directory";
inline constexpr const char* kParameterMissing = "Required parameter missing";
inline constexpr const char* kSyntaxError = "Syntax error";
inline constexpr const char* kInvalidDrive = "Invalid drive specification";
inline constexpr const char* kCannotMakeDirectory = "Unable to create directory";
inline constexpr const char* kCannotRemoveDirectory = "Invalid path, not directory, or directory not empty";
inline constexpr const char* kDuplicateName = "Duplicate file name or file not found";
inline constexpr const char* kLabelNotFound = "Label not found";
inline constexpr const char* kVerifyError = "Verify error";
inline constexpr const char* kNotInDosMode = "This program cannot be run in DOS mode.";

// Where the batch goes after a line.
struct Course {
    std::string gotoLabel;  // GOTO: go on after this label
    std::string chainBatch; // a batch named without CALL: go on there
    std::string chainParameters;
};

struct Context {
    DosSession& session;
    BatchRun& run;
    Course& course;
    std::string message; // DOS's message when the line fails

    Machine& machine() { return session.machine; }
    FileSystem& files() { return session.machine.files(); }
    int codePage() const { return session.machine.codePage(); }
    bool say(const std::string& line);
    bool fail(const std::string& why);
    // A path of a command line made absolute against the current folder.
    // Refused (nullopt) in real-mode DOS when a piece of it is no 8.3 name.
    std::optional<std::string> path(const std::string& given) const;
};

using Handler = bool (*)(Context&, const std::string& rest);

// The built-in command of that (upper-case) name; null when it is none.
Handler findCommand(const std::string& name);

// Arguments at blanks, "quoted parts" kept together without their quotes.
std::vector<std::string> splitArguments(const std::string& text);
bool isSwitch(const std::string& argument);
std::string upper(const std::string& text, int codePage);

// Runs one line of a batch file (after % expansion); false when it failed,
// with ctx.message saying why.
bool runLine(Context& ctx, const std::string& line);

} // namespace winsim::dos
