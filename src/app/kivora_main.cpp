/*
 * Program entry point: passes the arguments unchanged to runProgram and returns its exit status.
 */
#include "app/ProgramStart.h"

int main(int argc, char** argv) { return kivora::runProgram(argc, argv); }
