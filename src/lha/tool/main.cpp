// kivora-lha: runs one archiver command on host files.
//
//   kivora-lha [-C ROOT] COMMAND [SWITCHES] ARCHIVE [PATHS...]
//
// The arguments form the same command line the program hands to Unlha().
// Host paths starting with '/' are turned into volume paths (slashes become
// backslashes); ROOT (default "/") is the host folder the volume starts at.
#include <lha/host_volume.h>
#include <lha/unlha.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string root = "/";
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "-C") {
        root = argv[2];
        first = 3;
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: kivora-lha [-C ROOT] COMMAND [SWITCHES] ARCHIVE [PATHS...]\n");
        return lha::exitcode::BadCommandLine;
    }
    std::string line;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        if (!arg.empty() && arg[0] == '/')
            for (char& c : arg)
                if (c == '/') c = '\\';
        if (!line.empty()) line.push_back(' ');
        line += (i == first || arg[0] == '-') ? arg : "\"" + arg + "\"";
    }
    lha::HostVolume volume(root);
    std::string output;
    const int code = lha::Unlha(volume, line, output);
    std::fputs(output.c_str(), code == 0 ? stdout : stderr);
    return code;
}
