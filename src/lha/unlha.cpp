// Runs archiver command lines: a/u (add), e/x (extract), l/v (list),
// t (test) and s (make a self-extracting program).
#include <lha/archive.h>
#include <lha/extract.h>
#include <lha/pack.h>
#include <lha/sfx.h>
#include <lha/unlha.h>

#include "command_line.h"
#include "win_path.h"

#include <cstdio>

namespace lha {
namespace {

using detail::Command;
using detail::UsageError;

// Fields left at -1 mean "not given", so each command can choose its own default.
struct Settings {
    int recurse = -1;    // -r: -1 = not given
    int keepPaths = -1;  // -x
    int attributes = 0;  // -a0 skips hidden/system files; -a1/-a2 take them
    bool quiet = false;  // -jss / -q
    Method method = Method::Lh7;
    int headerLevel = 2;
    std::vector<std::string> ignored;
};

Settings readSwitches(const Command& command) {
    Settings s;
    for (const std::string& sw : command.switches) {
        const char letter = sw[0];
        const std::string value = sw.substr(1);
        // Only the first character of the value counts as the number: "x12" gives 1, "rx" gives
        // -1.
        const int number = (!value.empty() && value[0] >= '0' && value[0] <= '9') ? value[0] - '0' : -1;
        if (letter == 'r' && number >= 0) {
            s.recurse = number;
        } else if (letter == 'x' && number >= 0) {
            s.keepPaths = number;
        } else if (letter == 'a' && number >= 0) {
            s.attributes = number;
        } else if (letter == 'm' && number >= 0) {
            // Question level: this archiver never asks, so nothing to do.
        } else if (letter == 'o' && (number == 0 || number == 5 || number == 6 || number == 7)) {
            s.method = number == 0 ? Method::Lh0 : number == 5 ? Method::Lh5 : number == 6 ? Method::Lh6 : Method::Lh7;
        } else if (letter == 'h' && number >= 0 && number <= 2) {
            s.headerLevel = number;
        } else if (sw == "jss" || sw == "q") {
            s.quiet = true;
        } else if (sw == "jyo" || sw == "jyc" || letter == 'g') {
            // Overwrite without asking / self-extractor kind: the only behaviour we have.
        } else {
            // Collected here and reported as warnings by Unlha, so an unknown switch never stops
            // the command.
            s.ignored.push_back(sw);
        }
    }
    return s;
}

// "C:\\SET\\Kivorasfx" names "C:\\SET\\Kivorasfx.lzh".
std::string archiveName(Volume& volume, const std::string& given) {
    const std::string path = detail::normalizePath(given, volume.codePage());
    // A last component with a dot is kept as given. Without one, an existing file or folder is
    // also kept, and only a path that does not exist gets ".lzh" added.
    if (detail::lastComponent(path, volume.codePage()).find('.') != std::string_view::npos) return path;
    if (volume.stat(path)) return path;
    return path + ".lzh";
}

void appendLines(std::string& output, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) output += line + "\n";
}

// Quiet hides only the log; errors always print. A damaged archive outranks failed entries:
// ArchiveDamaged first, then SomeEntriesFailed if any problem was reported, else Ok.
int finish(std::string& output, const Settings& s, const std::vector<std::string>& log,
           const std::vector<std::string>& problems, bool damaged) {
    if (!s.quiet) appendLines(output, log);
    for (const std::string& p : problems) output += "error: " + p + "\n";
    if (damaged) return exitcode::ArchiveDamaged;
    return problems.empty() ? exitcode::Ok : exitcode::SomeEntriesFailed;
}

// The first argument is the archive and the rest are sources. Recursion needs -r with a number
// above 0. Paths are kept unless -x0 is given, and hidden and system files need -a1 or higher.
int runAdd(Volume& volume, const Command& command, const Settings& s, std::string& output) {
    if (command.arguments.size() < 2) throw UsageError("nothing to add");
    PackOptions options;
    options.method = s.method;
    options.headerLevel = s.headerLevel;
    options.recurse = s.recurse > 0;
    options.keepPaths = s.keepPaths != 0;
    options.includeHiddenSystem = s.attributes > 0;
    const std::string archive = archiveName(volume, command.arguments[0]);
    const std::vector<std::string> sources(command.arguments.begin() + 1, command.arguments.end());
    const PackReport report = addToArchive(volume, archive, sources, options);
    return finish(output, s, report.log, report.problems, false);
}

int runExtract(Volume& volume, const Command& command, const Settings& s, std::string& output, bool testOnly) {
    const std::string archive = archiveName(volume, command.arguments[0]);
    ExtractOptions options;
    options.testOnly = testOnly;
    // With x, paths are kept unless -x0 is given; with e, they are kept only with -x1 or higher.
    options.keepPaths = command.verb == 'x' ? s.keepPaths != 0 : s.keepPaths > 0;
    const int codePage = volume.codePage();
    std::string dest = detail::parentPath(archive, codePage);
    bool haveDest = false;
    // The first argument that ends in a separator, or names an existing folder, becomes the
    // destination. Wildcards are not looked up on the volume. Every argument after it, and every
    // other argument, becomes a pattern. Without one, files go beside the archive.
    for (std::size_t i = 1; i < command.arguments.size(); ++i) {
        const std::string& arg = command.arguments[i];
        bool isFolder = !haveDest && detail::endsWithSeparator(arg, codePage);
        if (!haveDest && !isFolder && !detail::hasWildcard(arg)) {
            const auto info = volume.stat(arg);
            isFolder = info && info->isFolder;
        }
        if (isFolder) {
            dest = arg;
            haveDest = true;
        } else {
            options.patterns.push_back(arg);
        }
    }
    const ExtractReport report = extractArchive(volume, archive, dest, options);
    return finish(output, s, report.log, report.problems, report.archiveDamaged);
}

int runList(Volume& volume, const Command& command, const Settings& s, std::string& output) {
    const std::unique_ptr<InputStream> archive = volume.openRead(archiveName(volume, command.arguments[0]));
    ArchiveReader reader(*archive, volume.codePage());
    output += "    packed   original method  crc   date       time     name\n";
    std::string error;
    // A FormatError from next() leaves entry empty and ends the loop. The lines already listed
    // stay in the output, and the error makes finish return ArchiveDamaged.
    for (;;) {
        std::optional<ArchiveEntry> entry;
        try {
            entry = reader.next();
        } catch (const FormatError& e) {
            error = e.what();
        }
        if (!entry) break;
        const ArchiveEntry& e = *entry;
        char line[160];
        std::snprintf(line, sizeof line, "%10llu %10llu %s %04x  %04d-%02d-%02d %02d:%02d:%02d ",
                      static_cast<unsigned long long>(e.packedSize), static_cast<unsigned long long>(e.originalSize),
                      e.methodId.c_str(), e.crc, e.modified.year, e.modified.month, e.modified.day, e.modified.hour,
                      e.modified.minute, e.modified.second);
        // Folders get a trailing backslash.
        output += line + e.path() + (e.isFolder ? "\\" : "") + "\n";
    }
    return finish(output, s, {}, error.empty() ? std::vector<std::string>{} : std::vector{error}, !error.empty());
}

int runMakeSelfExtracting(Volume& volume, const Command& command, const Settings& s, std::string& output) {
    const std::string archive = archiveName(volume, command.arguments[0]);
    const int codePage = volume.codePage();
    std::string folder = detail::parentPath(archive, codePage);
    // The .exe goes to the second argument's folder if one is given, else beside the archive. The
    // base name loses only its last extension: "C:\A\b.c.lzh" gives "C:\A\b.c.exe".
    if (command.arguments.size() > 1) folder = detail::normalizePath(command.arguments[1], codePage);
    std::string base(detail::lastComponent(archive, codePage));
    if (const auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
    const std::string exe = detail::joinPath(folder, base + ".exe", codePage);

    try {
        writeSelfExtracting(volume, archive, exe);
    } catch (const FormatError& e) {
        return finish(output, s, {}, {e.what()}, true);
    }
    return finish(output, s, {"made " + exe}, {}, false);
}

}  // namespace

// Warnings about ignored switches come before the command's own output. Each exception kind is
// caught and turned into its exit code, with its message appended after anything already written.
// The verb picks the runner: 'u' acts as 'a', 'e' and 'x' share the extractor, and 't' runs it in
// test-only mode.
int Unlha(Volume& volume, std::string_view commandLine, std::string& output) {
    try {
        const Command command = detail::parseCommand(commandLine);
        const Settings settings = readSwitches(command);
        for (const std::string& sw : settings.ignored) output += "warning: unknown switch -" + sw + " ignored\n";
        switch (command.verb) {
        case 'a':
        case 'u': return runAdd(volume, command, settings, output);
        case 'e':
        case 'x': return runExtract(volume, command, settings, output, false);
        case 't': return runExtract(volume, command, settings, output, true);
        case 'l':
        case 'v': return runList(volume, command, settings, output);
        case 's': return runMakeSelfExtracting(volume, command, settings, output);
        default: throw UsageError(std::string("unknown command '") + command.verb + "'");
        }
    } catch (const UsageError& e) {
        output += std::string("error: ") + e.what() + "\n";
        return exitcode::BadCommandLine;
    } catch (const IoError& e) {
        output += std::string("error: ") + e.what() + "\n";
        return exitcode::IoFailure;
    } catch (const FormatError& e) {
        output += std::string("error: ") + e.what() + "\n";
        return exitcode::ArchiveDamaged;
    }
}

}  // namespace lha
