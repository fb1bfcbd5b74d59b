#include "platform/ShellDeleteRequest.h"

namespace kivora {

ShellDeleteRequest::ShellDeleteRequest(winapi::HWND owner, const std::string& path)
    // The shell reads a list of names, each ended by a NUL, the list ended
    // by a second NUL; std::string adds one more after its data, harmlessly.
    : source_(path + std::string(2, '\0'))
{
    record_.hwnd = owner;
    record_.wFunc = winapi::FO_DELETE;
    record_.pFrom = source_.c_str();
    record_.pTo = "";
    // No question, no progress window; without FOF_ALLOWUNDO nothing goes
    // to the recycle bin.
    record_.fFlags = winapi::FOF_SILENT | winapi::FOF_NOCONFIRMATION;
    record_.fAnyOperationsAborted = 0;
    record_.hNameMappings = nullptr;
    record_.lpszProgressTitle = nullptr;
}

} // namespace kivora
