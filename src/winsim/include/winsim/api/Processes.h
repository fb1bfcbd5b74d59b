#pragma once
// Programs as running processes, their top-level windows and keystrokes:
// what a Windows program gets from the system to start another program and
// talk to it. All on the current machine; every process of the machine sees
// the same processes and windows.
//
// A process started here is a task of the machine: a host process of its
// own, which goes on by itself after the call returns (the caller races it
// unless it waits). Its id is what Windows calls the process id and what a
// program's runtime calls the task id. Windows belong to a process; a window
// that is modal over another (a question over its program's main window)
// keeps that one from being activated while it is up; a process's windows
// go when it ends, however it ends.
//
// Handles (HWND) stay unique for the machine's life: a window that closed
// never comes back under the same handle, nor a process under the same id.
#include "winsim/api/Shell.h" // the SW_* show modes
#include "winsim/api/Win32Types.h"

#include <vector>

namespace winapi {

inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr UINT GW_OWNER = 4;

// Starts a program, as CreateProcess with a show mode does. `commandLine` is
// the program (in double quotes when its path has blanks; a bare name is
// looked for in the Windows, system and command folders, with .exe, .com and
// .bat tried) followed by its parameters. `show` is the SW_* of its main
// window (SW_HIDE, SW_SHOWNORMAL, SW_SHOWMINIMIZED ...). The new process's
// id goes to *processId. Batch files and self-extracting archives run to
// their end before the call returns and then count as ended processes.
// FALSE, with the last error: ERROR_FILE_NOT_FOUND (no such program),
// ERROR_BAD_FORMAT (the file is no program), ERROR_NOT_ENOUGH_MEMORY (the
// machine could not start its process), ERROR_INVALID_PARAMETER.
BOOL StartProcessA(LPCSTR commandLine, INT show, DWORD* processId);

// STILL_ACTIVE while the process runs, else the code it ended with (1 when
// it was ended from outside). FALSE (ERROR_INVALID_PARAMETER) for an id the
// machine does not know: never given out, or ended long ago (the machine
// keeps the exit codes of the last 64 processes that ended).
BOOL GetExitCodeProcess(DWORD processId, DWORD* exitCode);
// Waits until the process has ended, at most `milliseconds`: WAIT_OBJECT_0
// when it has ended, WAIT_TIMEOUT when it still runs. There is no endless
// wait: every wait has its limit.
DWORD WaitForProcess(DWORD processId, DWORD milliseconds);

// The top-level windows, front to back (the foreground window first).
std::vector<HWND> EnumTopLevelWindows();
// The title, cut to size - 1 bytes and NUL-terminated; returns its length
// (0 for a window that does not exist).
int GetWindowTextA(HWND window, LPSTR text, int size);
// The process that owns the window (0 when it does not exist).
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
// GW_OWNER: the window this one is modal over, or NULL.
HWND GetWindow(HWND window, UINT command);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
// FALSE while a window is modal over it.
BOOL IsWindowEnabled(HWND window);
// Brings the window to the front with the keyboard focus. FALSE when it does
// not exist, is hidden, or a window is modal over it.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();

// Types keys to the foreground window; its process reads them in order.
// `keys` is in the notation of the runtime's SendKeys: characters stand for
// themselves (a double-byte character is one key), "~" and "{ENTER}" are
// Enter, "{ESC}" Escape, "{TAB}" Tab, and a character in braces ("{+}",
// "{{}", "{~}") is that character. Shift, Ctrl and Alt ("+", "^", "%") and
// repeat counts are not offered. Returns how many keys were typed: 0 when no
// window is in the foreground or the notation is not understood
// (ERROR_INVALID_PARAMETER); nothing is typed then.
UINT TypeKeys(LPCSTR keys);

} // namespace winapi
