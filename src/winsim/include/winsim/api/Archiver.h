#pragma once
// The LHA archiver as a Windows program calls its DLL: one function that
// takes a command line (the archiver's commands and switches, paths on the
// machine's drives, bytes in its code page) and answers with a number.
#include "winsim/api/Win32Types.h"

namespace winapi {

// The answers of Unlha.
inline constexpr int UNLHA_OK = 0;
inline constexpr int UNLHA_SOME_ENTRIES_FAILED = 1; // refused, damaged or unreadable entries; the rest was done
inline constexpr int UNLHA_ARCHIVE_DAMAGED = 2;     // not an archive, truncated or corrupt
inline constexpr int UNLHA_IO_FAILURE = 3;          // the archive or a destination could not be read or written
inline constexpr int UNLHA_BAD_COMMAND_LINE = 4;
inline constexpr int UNLHA_NO_MACHINE = -1; // the process runs on no machine

// Runs one command line on the machine's drives. The archiver's messages go
// into `output`, cut to outputSize - 1 bytes and NUL-terminated (nothing is
// written when output is NULL or outputSize 0). `owner` is not used: the
// archiver shows no window.
int Unlha(HWND owner, LPCSTR commandLine, LPSTR output, DWORD outputSize);

} // namespace winapi
