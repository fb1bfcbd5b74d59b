// Runs one archiver command line on a simulated machine the way the program
// does (the archiver DLL's one call, on the machine's drives), so that a
// benchmark can time it and read its peak memory as a whole process.
//
//   machine_unlha_bench MACHINE_DIR 'COMMAND LINE'
//
// Prints the archiver's answer and messages; exits with the answer.
#include "winsim/api/Archiver.h"
#include "winsim/api/Host.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: machine_unlha_bench MACHINE_DIR 'COMMAND LINE'\n");
        return 2;
    }
    std::string error;
    if (!winapi::AttachMachine(std::filesystem::path(argv[1]), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    char output[1024] = {};
    const int answer = winapi::Unlha(nullptr, argv[2], output, sizeof output);
    std::printf("answer %d\n%s", answer, output);
    return answer;
}
