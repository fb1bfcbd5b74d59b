/*
 * Turns a command line into a Command. splitCommandLine breaks the line at unquoted blanks.
 * parseCommand takes the first word as a one-letter verb, and hands dash words that come before
 * the first argument to splitSwitchGroup, which cuts a group such as "-x1m1" into lower-case
 * switches.
 */
#include "command_line.h"

#include <cctype>

namespace lha::detail {
namespace {

// Tests for ASCII digits only, whatever the C locale says.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "-x1m1" holds x1 and m1; "-jss" is one switch (j plus two letters);
// "-gu1" is g plus a letter and digits.
void splitSwitchGroup(std::string_view group, std::vector<std::string>& out) {
    std::size_t i = 0;
    while (i < group.size()) {
        // Each switch starts at a single letter.
        std::size_t start = i++;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(group[start])));
        if (letter == 'j') {
            // j takes the next two characters whatever they are, clipped at the end of the group.
            // Digits and signs after them are still taken by the loop below.
            i = std::min(group.size(), i + 2);
        } else if (letter == 'g' && i < group.size() && !isDigit(group[i])) {
            // g takes one more letter, so "gu1" stays one switch while "g1" is g with its digit.
            ++i;
        }
        while (i < group.size() && (isDigit(group[i]) || group[i] == '-' || group[i] == '+')) ++i;
        std::string sw(group.substr(start, i - start));
        for (char& c : sw) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(sw);
    }
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false, started = false;
    for (char c : line) {
        // A quote marks the argument as started, so "" gives an empty argument rather than
        // nothing.
        if (c == '"') {
            inQuotes = !inQuotes;
            started = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            // Runs of blanks between arguments add nothing, because started is false after the
            // first blank.
            if (started) args.push_back(current);
            current.clear();
            started = false;
        } else {
            current.push_back(c);
            started = true;
        }
    }
    if (started) args.push_back(current);
    return args;
}

Command parseCommand(std::string_view line) {
    const std::vector<std::string> words = splitCommandLine(line);
    if (words.empty()) throw UsageError("empty command line");
    Command command;
    std::size_t i = 0;
    const std::string& verb = words[i++];
    // Only one-character verbs are accepted; the verb is stored lower-cased.
    if (verb.size() != 1) throw UsageError("unknown command '" + verb + "'");
    command.verb = static_cast<char>(std::tolower(static_cast<unsigned char>(verb[0])));
    for (; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Once an argument has been seen, later dash words are arguments too, so a file named "-x"
        // can follow the archive. A lone "-" is always an argument.
        if (word.size() > 1 && word[0] == '-' && command.arguments.empty()) {
            splitSwitchGroup(std::string_view(word).substr(1), command.switches);
        } else {
            command.arguments.push_back(word);
        }
    }
    if (command.arguments.empty()) throw UsageError("no archive given");
    return command;
}

}  // namespace lha::detail
