#pragma once
// The mail and browser programs a new machine can be given (`winsim create
// --with NAME,...`), each as the program leaves a machine once it is
// installed and has been used for a while: its folders with mail files in
// them, its registry keys, and its own files in the Windows directory.
//
//   netscape  Netscape Communicator in C:\Program Files\Netscape: the
//             program, the user's profile (mail, address book, cache) under
//             Users\<user>, HKEY_CURRENT_USER\Software\Netscape with the
//             Install Directory and the user's DirRoot, the mail client's
//             key HKEY_LOCAL_MACHINE\SOFTWARE\Clients\Mail\Netscape
//             Messenger, and nsreg.dat in the Windows directory, a binary
//             file that holds the profile's path.
//   oe4       Outlook Express with one store for the machine's user: its
//             Store Root under HKEY_USERS\.DEFAULT\Software\Microsoft\Outlook
//             Express, the mail account under Internet Account Manager.
//   oe5       Outlook Express with identities: HKEY_CURRENT_USER\Identities
//             with two identities (the default one second), each with a
//             Store Root relative to %UserProfile%, and the user's Shell
//             Folders AppData.
#include <filesystem>
#include <string>
#include <vector>

namespace winsim {

class MailPrograms {
public:
    // The names --with accepts, in the order they are listed.
    static const std::vector<std::string>& names();

    // Installs the named programs on the machine in `folder`; false with the
    // reason when a name is unknown or a piece cannot be written.
    static bool add(const std::filesystem::path& folder, const std::vector<std::string>& programs, std::string* error);

    // Where the pieces lie on a machine whose Windows directory and user are
    // given (Windows paths, code-page bytes).
    static std::string netscapeFolder() { return "C:\\Program Files\\Netscape"; }
    // The default identity of the oe5 layout and the one listed before it.
    static std::string defaultIdentity() { return "{5D2C4E60-8A8B-11D3-B4F2-00A0C9E5C01A}"; }
    static std::string otherIdentity() { return "{1B5F0C40-8A8B-11D3-B4F2-00A0C9E5C01A}"; }
};

} // namespace winsim
