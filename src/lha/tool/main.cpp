// kivora-lha: runs one archiver command on host files.
//
//   kivora-lha [-C ROOT] [-P CODEPAGE] COMMAND [SWITCHES] ARCHIVE [PATHS...]
//
// The arguments form the same command line the program hands to Unlha().
// Host paths starting with '/' are turned into volume paths (slashes become
// backslashes); ROOT (default "/") is the host folder the volume starts at.
// Without -C an ARCHIVE path that does not start with '/' is taken from the
// current folder, as a user of a command-line tool expects.
// CODEPAGE (default 1252) is the code page names are in, e.g. 932.
#include <lha/host_volume.h>
#include <lha/unlha.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string root = "/";
    bool rootGiven = false;
    int codePage = 1252;
    int first = 1;
    while (argc - first > 1 && (std::string(argv[first]) == "-C" || std::string(argv[first]) == "-P")) {
        if (argv[first][1] == 'C') {
            root = argv[first + 1];
            rootGiven = true;
        } else {
            codePage = std::atoi(argv[first + 1]);
        }
        first += 2;
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: kivora-lha [-C ROOT] [-P CODEPAGE] COMMAND [SWITCHES] ARCHIVE [PATHS...]\n");
        return lha::exitcode::BadCommandLine;
    }
    std::string line;
    bool archiveSeen = false;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        const bool isArchive = i > first && !archiveSeen && !arg.empty() && arg[0] != '-';
        archiveSeen = archiveSeen || isArchive;
        if (isArchive && !rootGiven && arg[0] != '/') {
            std::error_code error;
            arg = (std::filesystem::current_path(error) / arg).string();
        }
        if (!arg.empty() && arg[0] == '/')
            for (char& c : arg)
                if (c == '/') c = '\\';
        if (!line.empty()) line.push_back(' ');
        line += (i == first || arg[0] == '-') ? arg : "\"" + arg + "\"";
    }
    lha::HostVolume volume(root, codePage);
    std::string output;
    const int code = lha::Unlha(volume, line, output);
    std::fputs(output.c_str(), code == 0 ? stdout : stderr);
    return code;
}
