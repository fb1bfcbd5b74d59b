/*
 * Builds the archiver command lines for packing and unpacking the mail folders, and writes and
 * reads the small date files kept with a backup. Both archive calls count as success only when
 * RunUnlha returns 0.
 */
#include "mailbackup/MailArchive.h"

#include "mailbackup/MailText.h"
#include "platform/IniFileScope.h"
#include "platform/LhaArchiver.h"
#include "platform/MachineDateFormat.h"
#include "winsim/api/System.h"

namespace kivora::mailbackup {

bool PackFolder(const std::string& folder, const std::string& archive)
{
    const char q = '"';
    // The folder is handed over with its backslash, and the command adds one.
    return RunUnlha(std::string("a -r2 -x1 -a2 -jss ") + q + archive + q + " " + q + folder + "\\\\" + q) == 0;
}

bool UnpackArchive(const std::string& archive, const std::string& folder)
{
    const char q = '"';
    // After the quoted destination folder come a backslash and a separate "*" argument.
    return RunUnlha(std::string("e -x1m1 ") + q + archive + q + " " + q + folder + q + "\\ *") == 0;
}

std::string DateFileText(const std::string& title, const std::vector<std::string>& after)
{
    // The date line comes third, after the title and the "[main]" line, which ReadDateFile later
    // reads as that section.
    std::vector<std::string> lines = {title, "[main]", "date=" + ShortDateText(winapi::Now(), MachineDateFormats())};
    lines.insert(lines.end(), after.begin(), after.end());
    return JoinLines(lines);
}

std::string ReadDateFile(const std::string& dateFile, const std::string& key)
{
    IniFileScope scope(dateFile);
    // ReadIni is given no file name of its own, so it is called while scope is alive.
    return ReadIni("main", key);
}

} // namespace kivora::mailbackup
