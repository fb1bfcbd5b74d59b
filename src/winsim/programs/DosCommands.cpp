/*
 * Implements the interpreter's built-in commands and the table that finds them. Each handler gets
 * the text after the command name, splits it into arguments, resolves paths through Context::path
 * against the session's current folder and per-drive folders, and acts on the machine's file
 * system. Handlers report through Context::say and Context::fail, which append to the run's
 * output; fail also keeps the message and returns false, so a handler can end with `step ==
 * ERROR_SUCCESS || ctx.fail(...)`. GOTO and WIN change the batch's course or run state rather than
 * files, and IF re-enters runLine for its command.
 */
#include "winsim/programs/DosCommands.h"

#include "winsim/fs/ShortName.h"
#include "winsim/programs/BuiltinPrograms.h"
#include "winsim/fs/WinPath.h"
#include "winsim/text/CodePage.h"

#include <algorithm>

namespace winsim::dos {
namespace {

// True for the DOS wildcards; it lets patterns pass the real-mode 8.3 check in Context::path and
// makes DELTREE try a delete even when nothing exists under the literal name.
bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The code page decides whether the folder already ends in a backslash, so "C:\" stays as it is
// and "C:\DOS" becomes "C:\DOS\".
std::string withSeparator(const std::string& folder, int codePage)
{
    return text::endsWithBackslash(folder, codePage) ? folder : folder + "\\";
}

// The first argument that is not a switch; "" when there is none.
std::string firstPath(const std::vector<std::string>& args)
{
    // Switches are skipped by isSwitch, which needs at least two characters, so a lone "/" is
    // returned as a path.
    for (const auto& a : args)
        if (!isSwitch(a))
            return a;
    return {};
}

// True when a name holds a path separator or drive colon, read character
// by character (a Shift-JIS character may end in the byte 0x5C).
bool namesAPath(const std::string& name, int codePage)
{
    // Advancing by charLength means only a character's first byte is tested; "A\B" is true at
    // index 1, while the second byte of a double-byte character is stepped over.
    for (std::size_t i = 0; i < name.size(); i += text::charLength(name, i, codePage))
        if (name[i] == '\\' || name[i] == ':')
            return true;
    return false;
}

// Matches only a two-character "/X"; `| 0x20` folds case, so "/s" and "/S" both match 'S'.
// Combined forms such as "/SQ" are not recognised.
bool hasSwitch(const std::vector<std::string>& args, char letter)
{
    for (const auto& a : args)
        if (a.size() == 2 && a[0] == '/' && (a[1] | 0x20) == (letter | 0x20))
            return true;
    return false;
}

// After "ECHO." the text is printed as given, so "ECHO.OFF" prints OFF. Otherwise a bare ON or OFF
// in any case prints nothing and succeeds, and any other text, including an empty rest, is printed
// as a line.
bool echoCommand(Context& ctx, const std::string& rest)
{
    if (ctx.textAfterDot)
        return ctx.say(rest);
    const std::string word = upper(rest, ctx.codePage());
    if (word == "OFF" || word == "ON")
        return true;
    return ctx.say(rest);
}

// Any text is accepted and nothing happens.
bool remCommand(Context&, const std::string&) { return true; }

// With no text, every variable is listed as NAME=VALUE in stored order. Otherwise the text splits
// at the first "=", so "A=B=C" sets A to "B=C". A missing "=" or an empty name is a syntax error,
// and an empty value removes the variable through DosEnvironment::set.
bool setCommand(Context& ctx, const std::string& rest)
{
    auto& env = ctx.session.environment;
    if (rest.empty()) {
        for (const auto& [name, value] : env.variables())
            ctx.say(name + "=" + value);
        return true;
    }
    const auto eq = rest.find('=');
    if (eq == std::string::npos || eq == 0)
        return ctx.fail(kSyntaxError);
    env.set(rest.substr(0, eq), rest.substr(eq + 1));
    return true;
}

bool pathCommand(Context& ctx, const std::string& rest)
{
    auto& env = ctx.session.environment;
    std::string value = rest;
    // Accepts both "PATH x" and "PATH=x".
    if (!value.empty() && value[0] == '=')
        value.erase(0, 1);
    if (value.empty())
        return ctx.say(env.get("PATH") ? "PATH=" + *env.get("PATH") : kNoPath);
    // "PATH ;" stores an empty value, which DosEnvironment::set treats as removal, so a later bare
    // PATH prints "No Path".
    env.set("PATH", value == ";" ? "" : value);
    return true;
}

// Without a path it prints the current folder. The target must resolve and be a directory.
bool cdCommand(Context& ctx, const std::string& rest)
{
    const std::string given = firstPath(splitArguments(rest));
    if (given.empty())
        return ctx.say(ctx.session.folder);
    const auto target = ctx.path(given);
    if (!target || !ctx.files().isDirectory(*target))
        return ctx.fail(kInvalidDirectory);
    // CD on another drive changes that drive's folder, not the current drive.
    if ((*target)[0] == ctx.session.folder[0])
        ctx.session.folder = *target;
    // Every drive's remembered folder is updated, so a later "D:" returns to the folder that CD
    // D:\X chose while C: was current.
    ctx.session.drives[(*target)[0]] = *target;
    return true;
}

bool mdCommand(Context& ctx, const std::string& rest)
{
    const std::string given = firstPath(splitArguments(rest));
    if (given.empty())
        return ctx.fail(kParameterMissing);
    const auto target = ctx.path(given);
    // An unresolvable path and a failed createDirectory give the same message.
    if (!target || ctx.files().createDirectory(*target) != ERROR_SUCCESS)
        return ctx.fail(kCannotMakeDirectory);
    return true;
}

bool rdCommand(Context& ctx, const std::string& rest)
{
    const auto args = splitArguments(rest);
    const std::string given = firstPath(args);
    if (given.empty())
        return ctx.fail(kParameterMissing);
    const auto target = ctx.path(given);
    if (!target || !ctx.files().isDirectory(*target))
        return ctx.fail(kCannotRemoveDirectory);
    // RD /S (with everything below) is Windows NT's; the DOS of Windows
    // 95/98 removes only empty folders and has DELTREE for the rest.
    if (ctx.machine().isWindowsNT() && hasSwitch(args, 'S'))
        return ctx.files().deleteFolderForced(*target) == ERROR_SUCCESS || ctx.fail(kAccessDenied);
    // Apart from NT's /S, either switch is reported as invalid, naming /S when both are given; on
    // NT this also covers /Q without /S.
    if (hasSwitch(args, 'S') || hasSwitch(args, 'Q'))
        return ctx.fail(std::string(kInvalidSwitch) + " - " + (hasSwitch(args, 'S') ? "/S" : "/Q"));
    // Any removeDirectory error, such as a non-empty folder, gives the one combined message.
    return ctx.files().removeDirectory(*target) == ERROR_SUCCESS || ctx.fail(kCannotRemoveDirectory);
}

// Every non-switch argument is a tree to delete, handled in order. The /Y check scans the whole
// argument list, so /Y may come before or after the paths.
bool deltreeCommand(Context& ctx, const std::string& rest)
{
    const auto args = splitArguments(rest);
    bool any = false;
    for (const auto& a : args) {
        if (isSwitch(a))
            continue;
        // Without /Y DELTREE asks for each entry; a batch has nobody to answer.
        if (!hasSwitch(args, 'Y'))
            return ctx.fail("Delete directory \"" + a + "\" and all its subdirectories? [yn] (no answer)");
        const auto target = ctx.path(a);
        if (!target)
            return ctx.fail(kFileNotFound);
        any = true;
        // A pattern or name that matches nothing is no failure for DELTREE.
        if (ctx.files().exists(*target) || hasWildcard(*target))
            if (ctx.files().deleteMatching(*target) != ERROR_SUCCESS)
                return ctx.fail(kAccessDenied);
        // The "Deleting" line is printed even when nothing existed to delete.
        ctx.say("Deleting " + a + "...");
    }
    // `any` is false only when no path was given at all.
    return any || ctx.fail(kParameterMissing);
}

// Exactly two non-switch names are needed: a source path and a bare new name, which in real mode
// must also fit 8.3.
bool renCommand(Context& ctx, const std::string& rest)
{
    std::vector<std::string> names;
    for (const auto& a : splitArguments(rest))
        if (!isSwitch(a))
            names.push_back(a);
    if (names.size() != 2)
        return ctx.fail(names.size() < 2 ? kParameterMissing : kTooManyParameters);
    const auto source = ctx.path(names[0]);
    // The new name is a name only: it stays in the source's folder.
    if (!source || namesAPath(names[1], ctx.codePage()))
        return ctx.fail(kSyntaxError);
    const auto sourcePath = WinPath::parse(*source, ctx.codePage());
    if (!sourcePath || (ctx.session.realMode && !fitsEightDotThree(names[1], ctx.codePage())))
        return ctx.fail(kDuplicateName);
    // The target is built in the source's folder, e.g. "REN C:\DOS\A.TXT B.TXT" becomes a move to
    // C:\DOS\B.TXT.
    const std::string target = sourcePath->parent().child(names[1]).toString();
    // A missing source and an existing target both give DOS's single duplicate-or-not-found
    // message.
    if (!ctx.files().exists(*source) || ctx.files().exists(target))
        return ctx.fail(kDuplicateName);
    return ctx.files().moveFile(*source, target) == ERROR_SUCCESS || ctx.fail(kAccessDenied);
}

bool delCommand(Context& ctx, const std::string& rest)
{
    // Only the first non-switch argument is used; any further names are ignored.
    const std::string given = firstPath(splitArguments(rest));
    if (given.empty())
        return ctx.fail(kParameterMissing);
    const auto pattern = ctx.path(given);
    if (!pattern)
        return ctx.fail(kFileNotFound);
    const auto parsed = WinPath::parse(*pattern, ctx.codePage());
    if (!parsed)
        return ctx.fail(kFileNotFound);
    // DEL sees neither hidden nor system files, and refuses read-only ones.
    const auto found = ctx.files().find(*pattern, 0);
    if (found.empty())
        return ctx.fail(kFileNotFound);
    bool all = true;
    for (const auto& f : found)
        all = ctx.files().deleteFile(parsed->parent().child(f.name).toString()) == ERROR_SUCCESS && all;
    return all || ctx.fail(kAccessDenied);
}

bool attribCommand(Context& ctx, const std::string& rest)
{
    std::uint32_t set = 0, clear = 0;
    std::optional<std::string> target;
    std::string given;
    // Two-character arguments starting with + or - add R, H, S or A (case folded) to the set or
    // clear mask; any other letter is an invalid switch. Every other argument is taken as the
    // file, and the last one wins.
    for (const auto& a : splitArguments(rest)) {
        if (a.size() == 2 && (a[0] == '+' || a[0] == '-')) {
            std::uint32_t bit = 0;
            switch (a[1] | 0x20) {
            case 'r': bit = kReadOnly; break;
            case 'h': bit = kHidden; break;
            case 's': bit = kSystem; break;
            case 'a': bit = kArchive; break;
            default: return ctx.fail(std::string(kInvalidSwitch) + " - " + a);
            }
            (a[0] == '+' ? set : clear) |= bit;
        } else {
            given = a;
            target = ctx.path(a);
        }
    }
    if (given.empty())
        return ctx.fail(kParameterMissing);
    const auto attrs = target ? ctx.files().attributes(*target) : std::nullopt;
    if (!attrs)
        return ctx.fail(std::string(kFileNotFound) + " - " + given);
    // With no change asked for, only the resolved path is printed, not its attributes.
    if (set == 0 && clear == 0)
        return ctx.say(*target);
    // Clearing comes before setting, so "+R -R" leaves read-only set, and an archived file given
    // +R -A ends with read-only alone.
    return ctx.files().setAttributes(*target, (*attrs & ~clear) | set) == ERROR_SUCCESS || ctx.fail(kAccessDenied);
}

bool copyCommand(Context& ctx, const std::string& rest)
{
    const auto args = splitArguments(rest);
    std::vector<std::string> paths;
    for (const auto& a : args)
        if (!isSwitch(a))
            paths.push_back(a);
    if (paths.empty())
        return ctx.fail(kParameterMissing);
    const auto source = ctx.path(paths[0]);
    // The destination defaults to the current folder when only a source is given.
    auto target = ctx.path(paths.size() > 1 ? paths[1] : ctx.session.folder);
    // DOS does not see hidden or system files as sources.
    const auto attrs = source ? ctx.files().attributes(*source) : std::nullopt;
    if (!attrs || (*attrs & (kHidden | kSystem | kDirectory)))
        return ctx.fail(std::string(kFileNotFound) + " - " + paths[0]);
    if (!target)
        return ctx.fail(kAccessDenied);
    // A folder destination gets the source's name appended, e.g. "COPY A.TXT C:\TMP" writes
    // C:\TMP\A.TXT.
    if (ctx.files().isDirectory(*target))
        target =
            WinPath::parse(*target, ctx.codePage())->child(WinPath::parse(*source, ctx.codePage())->name()).toString();
    // A batch file's COPY overwrites without asking, /Y or not.
    if (ctx.files().copyFile(*source, *target, false) != ERROR_SUCCESS)
        return ctx.fail(kAccessDenied + std::string(" - ") + *target);
    // The copy's attributes are replaced by archive alone, whatever the source had.
    ctx.files().setAttributes(*target, kArchive);
    // /V reads the copy back and compares it with its source.
    if (hasSwitch(args, 'V') && ctx.files().readFile(*source) != ctx.files().readFile(*target))
        return ctx.fail(kVerifyError);
    return ctx.say(kOneFileCopied);
}

bool pauseCommand(Context& ctx, const std::string&)
{
    // Nobody sits at the machine's keyboard: the key is taken as pressed.
    return ctx.say(kPressAnyKey);
}

// Nothing is displayed, so there is no screen to clear; it only succeeds.
bool clsCommand(Context&, const std::string&) { return true; }

bool gotoCommand(Context& ctx, const std::string& rest)
{
    std::string label = firstPath(splitArguments(rest));
    // The leading colon is dropped, so "GOTO :END" and "GOTO END" name the same label.
    if (!label.empty() && label[0] == ':')
        label.erase(0, 1);
    if (label.empty())
        return ctx.fail(kLabelNotFound);
    // The label is only recorded in the course; the batch runner acts on it after this line
    // returns.
    ctx.course.gotoLabel = label;
    return true;
}

bool winCommand(Context& ctx, const std::string&)
{
    // Under Windows, WIN in an MS-DOS box is refused as on the machine.
    if (!ctx.session.realMode)
        return ctx.fail(kAlreadyInWindows);
    // Only a flag on the run is set; nothing is started here.
    ctx.run.windowsStarted = true;
    return true;
}

bool ifCommand(Context& ctx, const std::string& rest)
{
    // IF [NOT] EXIST path command | IF [NOT] text1==text2 command
    std::string condition = rest;
    bool negate = false;
    // NOT is recognised only as the first four characters "NOT " (any case), with further blanks
    // skipped.
    if (upper(condition.substr(0, 4), ctx.codePage()) == "NOT ") {
        negate = true;
        condition = condition.substr(condition.find_first_not_of(' ', 4));
    }
    bool holds = false;
    std::string command;
    if (upper(condition.substr(0, 6), ctx.codePage()) == "EXIST ") {
        // After EXIST, the next blank-delimited word is the path and everything after that blank
        // is the command.
        const std::string after = condition.substr(condition.find_first_not_of(' ', 6));
        const auto end = after.find(' ');
        if (end == std::string::npos)
            return ctx.fail(kSyntaxError);
        const auto target = ctx.path(after.substr(0, end));
        holds = target && ctx.files().exists(*target);
        command = after.substr(end + 1);
    } else if (const auto eq = condition.find("=="); eq != std::string::npos) {
        // The left side is everything before the first "=="; the right runs up to the next blank.
        // They are compared byte for byte, so case matters.
        const std::string left = condition.substr(0, eq);
        const std::string after = condition.substr(eq + 2);
        const auto end = after.find(' ');
        if (end == std::string::npos)
            return ctx.fail(kSyntaxError);
        holds = left == after.substr(0, end);
        command = after.substr(end + 1);
    } else {
        return ctx.fail(kSyntaxError);
    }
    // holds == negate means the condition fails; the line does nothing and still succeeds. For
    // example, "NOT A==B ECHO X" gives holds false and negate true, so ECHO X runs.
    if (holds == negate)
        return true;
    return runLine(ctx, command);
}

bool callCommand(Context& ctx, const std::string& rest)
{
    // An empty or all-blank CALL succeeds and does nothing.
    const auto start = rest.find_first_not_of(" \t");
    if (start == std::string::npos)
        return true;
    const std::string called = rest.substr(start);
    const auto blank = called.find(' ');
    // The first word is the program and the text after its first blank the parameters; `true` asks
    // startProgram to come back to this batch.
    return startProgram(ctx, called.substr(0, blank), blank == std::string::npos ? "" : called.substr(blank + 1), true);
}

// "D:" alone on a line: that drive's current folder becomes current.
bool driveCommand(Context& ctx, const std::string& rest)
{
    // commandName is the upper-case "X:" the line used, so its first character is the drive
    // letter.
    const char drive = ctx.commandName[0];
    if (!rest.empty())
        return ctx.fail(kBadCommand);
    const auto known = ctx.session.drives.find(drive);
    // A drive with no remembered folder starts at its root.
    const std::string folder = known != ctx.session.drives.end() ? known->second : std::string(1, drive) + ":\\";
    if (!ctx.files().isDirectory(folder))
        return ctx.fail(kInvalidDrive);
    // The current drive's folder is saved before switching, so a later change back returns to it.
    ctx.session.drives[ctx.session.folder[0]] = ctx.session.folder;
    ctx.session.folder = folder;
    return true;
}

bool isDriveName(const std::string& name)
{
    // Only upper-case A–Z qualify, as findCommand takes names already upper-cased.
    return name.size() == 2 && name[1] == ':' && name[0] >= 'A' && name[0] <= 'Z';
}

} // namespace

// clang-format off
const std::vector<Command>& commandTable()
{
    // Built once on first use; findCommand hands out pointers into this static vector, which stay
    // valid while the program runs. Aliases such as CD and CHDIR share one handler and differ only
    // in help text.
    static const std::vector<Command> commands = {
        {"?:", kDriveName, driveCommand,
         "Makes the drive's current folder the current one.\n\n  D:"},
        {"ATTRIB", kPlain, attribCommand,
         "Displays or changes file attributes.\n\n  ATTRIB [+R | -R] [+A | -A] [+S | -S] [+H | -H] [[drive:][path]filename]"},
        {"CALL", kPlain, callCommand,
         "Calls one batch program from another.\n\n  CALL [drive:][path]filename [batch-parameters]"},
        {"CD", kPlain, cdCommand,
         "Displays the name of or changes the current directory.\n\n  CD [drive:][path]"},
        {"CHDIR", kPlain, cdCommand,
         "Displays the name of or changes the current directory.\n\n  CHDIR [drive:][path]"},
        {"CLS", kPlain, clsCommand,
         "Clears the screen.\n\n  CLS"},
        {"COPY", kPlain, copyCommand,
         "Copies a file to another location.\n\n  COPY [/V] [/Y] source [destination]"},
        {"DEL", kPlain, delCommand,
         "Deletes one or more files.\n\n  DEL [drive:][path]filename"},
        {"DELTREE", kOnlyNineX, deltreeCommand,
         "Deletes a directory and all the subdirectories and files in it.\n\n  DELTREE [/Y] [drive:]path [[drive:]path[...]]"},
        {"ECHO", kEndsAtDot, echoCommand,
         "Displays messages, or turns command-echoing on or off.\n\n  ECHO [ON | OFF]\n  ECHO [message]\n  ECHO.[message]"},
        {"ERASE", kPlain, delCommand,
         "Deletes one or more files.\n\n  ERASE [drive:][path]filename"},
        {"GOTO", kPlain, gotoCommand,
         "Directs the batch program to a labelled line.\n\n  GOTO label"},
        {"IF", kPlain, ifCommand,
         "Performs conditional processing in batch programs.\n\n  IF [NOT] string1==string2 command\n  IF [NOT] EXIST filename command"},
        {"MD", kPlain, mdCommand,
         "Creates a directory.\n\n  MD [drive:]path"},
        {"MKDIR", kPlain, mdCommand,
         "Creates a directory.\n\n  MKDIR [drive:]path"},
        {"PATH", kPlain, pathCommand,
         "Displays or sets a search path for executable files.\n\n  PATH [[drive:]path[;...]]\n  PATH ;"},
        {"PAUSE", kPlain, pauseCommand,
         "Suspends processing of a batch program.\n\n  PAUSE"},
        {"RD", kPlain, rdCommand,
         "Removes (deletes) a directory.\n\n  RD [drive:]path"},
        {"REM", kPlain, remCommand,
         "Records comments (remarks) in a batch file.\n\n  REM [comment]"},
        {"REN", kPlain, renCommand,
         "Renames a file.\n\n  REN [drive:][path]filename1 filename2"},
        {"RENAME", kPlain, renCommand,
         "Renames a file.\n\n  RENAME [drive:][path]filename1 filename2"},
        {"RMDIR", kPlain, rdCommand,
         "Removes (deletes) a directory.\n\n  RMDIR [drive:]path"},
        {"SET", kPlain, setCommand,
         "Displays, sets, or removes environment variables.\n\n  SET [variable=[string]]"},
        {"WIN", kOnlyNineX, winCommand,
         "Starts Windows from MS-DOS.\n\n  WIN"},
    };
    return commands;
}
// clang-format on

const Command* findCommand(const std::string& name)
{
    // Any "X:" maps to the one "?:" entry. Other names must match exactly, so a lower-case name
    // finds nothing.
    const std::string key = isDriveName(name) ? "?:" : name;
    const auto& commands = commandTable();
    const auto it = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return key == c.name; });
    return it == commands.end() ? nullptr : &*it;
}

bool Context::say(const std::string& line)
{
    // Always true, so a handler can return say's result directly.
    run.output.push_back(line);
    return true;
}

// The message is kept for runLine's caller and also printed. Returning false lets `step ||
// ctx.fail(...)` make a failed step the handler's result.
bool Context::fail(const std::string& why)
{
    message = why;
    run.output.push_back(why);
    return false;
}

// Four forms are handled: "D:\..." is kept, "D:NAME" is joined to that drive's remembered folder
// or its root, "\NAME" goes on the current drive, and anything else is joined to the current
// folder. With folder C:\DOS, "X.BAT" gives C:\DOS\X.BAT and "\X.BAT" gives C:\X.BAT.
std::optional<std::string> Context::path(const std::string& given) const
{
    const int cp = codePage();
    const std::string& folder = session.folder;
    std::string full;
    if (given.size() >= 2 && given[1] == ':') {
        // Clearing bit 0x20 upper-cases the letter, so "d:" finds the same drives entry as "D:".
        const char drive = static_cast<char>(given[0] & ~0x20);
        if (given.size() > 2 && given[2] == '\\')
            full = given;
        else {
            // "D:NAME": relative to that drive's current folder.
            const auto known = session.drives.find(drive);
            full = withSeparator(known != session.drives.end() ? known->second : std::string(1, drive) + ":\\", cp) +
                   given.substr(2);
        }
    } else if (!given.empty() && given[0] == '\\') {
        // The first two characters of the current folder are its drive, e.g. "C:".
        full = folder.substr(0, 2) + given;
    } else {
        full = withSeparator(folder, cp) + given;
    }
    const auto parsed = WinPath::parse(full, cp);
    if (!parsed)
        return std::nullopt;
    if (session.realMode)
        for (const auto& piece : parsed->components)
            if (!hasWildcard(piece) && !fitsEightDotThree(piece, cp))
                return std::nullopt; // real-mode DOS has no long names
    // The result is the path as WinPath parses and prints it back, not the caller's spelling.
    return parsed->toString();
}

std::vector<std::string> splitArguments(const std::string& text) { return splitParameters(text); }

// "/Y" and "/ABC" are switches, but a lone "/" is not.
bool isSwitch(const std::string& argument) { return argument.size() >= 2 && argument[0] == '/'; }

std::string upper(const std::string& text, int codePage) { return text::toUpper(text, codePage); }

} // namespace winsim::dos
