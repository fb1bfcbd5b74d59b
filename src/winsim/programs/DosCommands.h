#pragma once
// The built-in commands of the command interpreter, as one table (name,
// flags, handler, help text), DOS's messages, and what the handlers share:
// the session, the run's output, and how a line changes the batch's course
// (GOTO, WIN, a batch named without CALL).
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
inline constexpr const char* kInvalidSwitch = "Invalid switch";
inline constexpr const char* kTooManyParameters = "Too many parameters";
inline constexpr const char* kAlreadyInWindows = "You are already running Windows.";
inline constexpr const char* kBatchMissing = "Batch file missing";
inline constexpr const char* kNoPath = "No Path";
inline constexpr const char* kPressAnyKey = "Press any key to continue . . .";
inline constexpr const char* kOneFileCopied = "        1 file(s) copied";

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
    std::string message;       // DOS's message when the line fails
    std::string commandName;   // the built-in's name as the line gives it, upper case ("D:")
    bool textAfterDot = false; // the name was ended by "." ("ECHO." prints what follows as it is)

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

// What sets a command apart from the others.
enum CommandFlags : unsigned {
    kPlain = 0,
    kEndsAtDot = 1u << 0, // "NAME." is the command followed by literal text (ECHO.)
    kOnlyNineX = 1u << 1, // the DOS of Windows 95/98 has it; Windows NT's does not
    kDriveName = 1u << 2, // the entry stands for every "X:" (a drive change)
};

struct Command {
    const char* name; // upper case; "?:" for the drive change
    unsigned flags;
    Handler handler;
    const char* help; // what "NAME /?" prints, lines separated by "\n"
};

// Every built-in command, in alphabetical order.
const std::vector<Command>& commandTable();

// The built-in command of that (upper-case) name as the line gives it;
// null when it is none (a drive letter and colon finds the drive change).
const Command* findCommand(const std::string& name);

// Starts a program or batch file found by DOS's search for `name`; with
// `called` a batch runs and comes back (CALL), else it takes over.
bool startProgram(Context& ctx, const std::string& name, const std::string& parameters, bool called);

// Arguments at blanks, "quoted parts" kept together without their quotes.
std::vector<std::string> splitArguments(const std::string& text);
bool isSwitch(const std::string& argument);
std::string upper(const std::string& text, int codePage);

// Runs one line of a batch file (after % expansion); false when it failed,
// with ctx.message saying why.
bool runLine(Context& ctx, const std::string& line);

} // namespace winsim::dos
