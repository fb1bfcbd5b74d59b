/*
 * Builds a new machine folder from the templates of its family. The family tree is copied onto
 * drive C:, with @NAME@ tokens replaced and text files turned into the code page with CR LF line
 * ends. The facts are saved next, and then the machine is opened through Machine::open, which
 * needs machine.txt and the drive folders in place before it can write the program file, the file
 * attributes and the screen colours. addActiveDesktop works on a machine that already exists: it
 * adds folders, imports registry keys given as REGEDIT4 text, and writes a page that names the
 * wallpaper.
 */
#include "winsim/machine/MachineBuilder.h"

#include "winsim/fs/Attributes.h"
#include "winsim/io/HostFile.h"
#include "winsim/machine/Facts.h"
#include "winsim/machine/Machine.h"
#include "winsim/machine/SystemColours.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace winsim {
namespace {

using Variables = std::map<std::string, std::string>;

// Values that differ between the kinds of machine; templates name them @NAME@.
Variables variablesFor(const Facts& facts)
{
    // Any language other than ja gets the en values; create only ever passes ja or en.
    const bool ja = facts.language == "ja";
    Variables v;
    v["USER"] = ja ? "taro" : "user";
    v["SHORTDATE"] = ja ? "yyyy/MM/dd" : "M/d/yyyy";
    v["TIMEFORMAT"] = ja ? "H:mm:ss" : "h:mm:ss tt";
    v["DATESEP"] = "/";
    v["LOCALE"] = ja ? "00000411" : "00000409";
    v["ICOUNTRY"] = ja ? "81" : "1";
    v["SCOUNTRY"] = ja ? "Japan" : "United States";
    v["COMPANY"] = ja ? "Kabushiki" : "Home";
    v["MAJOR"] = std::to_string(facts.majorVersion);
    v["MINOR"] = std::to_string(facts.minorVersion);
    v["BUILD"] = std::to_string(facts.buildNumber);
    v["SUBVERSION"] = facts.servicePack;
    if (facts.os == "win95") {
        v["VERSION"] = "Windows 95";
        v["VERSIONNUMBER"] = "4.00.950";
    } else {
        v["VERSION"] = "Windows 98";
        v["VERSIONNUMBER"] = "4.10.2222";
    }
    v["CSDVERSION"] = facts.servicePack;
    return v;
}

// Names are replaced one at a time in map order. The search resumes just past the inserted value,
// so a value that contains its own token is not expanded again. For example, "@USER@\@USER@" with
// USER=taro gives "taro\taro".
std::string substitute(std::string text, const Variables& vars)
{
    for (const auto& [name, value] : vars) {
        const std::string token = "@" + name + "@";
        for (std::size_t pos = text.find(token); pos != std::string::npos; pos = text.find(token, pos + value.size()))
            text.replace(pos, token.size(), value);
    }
    return text;
}

// The extension is compared without regard to case. Files with these extensions are copied byte
// for byte, and every other file is handled as text.
bool isBinaryTemplate(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* binary[] = {".jpg", ".jpeg", ".gif", ".png", ".bmp", ".ico", ".lzh"};
    return std::any_of(std::begin(binary), std::end(binary), [&](const char* b) { return ext == b; });
}

// Templates are UTF-8 with LF ends; the machine's text files are in its code
// page with CR LF ends.
std::string toMachineText(const std::string& utf8, int codePage)
{
    std::string crlf;
    crlf.reserve(utf8.size() + utf8.size() / 16);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A CR is added only before an LF that lacks one, so existing CR LF pairs are not doubled:
        // "a\nb\r\n" becomes "a\r\nb\r\n". The code page conversion comes after this.
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r'))
            crlf.push_back('\r');
        crlf.push_back(utf8[i]);
    }
    return text::fromUtf8(crlf, codePage);
}

bool copyTemplateTree(const fs::path& from, const fs::path& to, const Facts& facts, const Variables& vars,
                      std::string* error)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec); it != fs::recursive_directory_iterator(); ++it) {
        // Tokens may also appear in file and folder names, so the relative path is substituted
        // before it is joined to the target folder.
        const fs::path relative = fs::relative(it->path(), from);
        // Host names are the UTF-8 form of the Windows names.
        const fs::path target = to / substitute(relative.string(), vars);
        if (it->is_directory()) {
            fs::create_directories(target, ec);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        // The .keep file is skipped only after its folder has been created, so an empty template
        // folder still appears on C: without the marker file.
        if (it->path().filename() == ".keep")
            continue; // keeps an empty folder in the templates
        if (isBinaryTemplate(it->path())) {
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
        } else {
            auto content = io::readFile(it->path());
            if (!content ||
                !io::writeFileAtomically(target, toMachineText(substitute(*content, vars), facts.codePage))) {
                if (error)
                    *error = "cannot write " + target.string();
                return false;
            }
        }
        // An error from this entry's folder creation or binary copy stops the walk, and the
        // message names the source file.
        if (ec) {
            if (error)
                *error = "cannot copy " + it->path().string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// attributes.txt: lines "RHS WINDOWS\USER.DAT" (flags, then a path on C:).
bool applyAttributes(Machine& machine, const fs::path& list, const Variables& vars, std::string* error)
{
    // A family with no attributes.txt has nothing to set, and this is not treated as an error.
    auto content = io::readFile(list);
    if (!content)
        return true;
    std::istringstream in(*content);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // A line holds the flags, one space, then a path below C:; the path is substituted and
        // converted to the code page. For example, "RHS WINDOWS\USER.DAT" sets read-only, hidden
        // and system on C:\WINDOWS\USER.DAT. If a line has no space, npos + 1 wraps to 0, so the
        // whole line serves as both the flags and the path.
        auto space = line.find(' ');
        std::string flags = line.substr(0, space);
        std::string path = "C:\\" + text::fromUtf8(substitute(line.substr(space + 1), vars), machine.codePage());
        std::uint32_t attrs = 0;
        // Letters other than R, H, S and A are ignored, so a flags field made only of such letters
        // gives attrs 0.
        for (char f : flags) {
            switch (f) {
            case 'R': attrs |= kReadOnly; break;
            case 'H': attrs |= kHidden; break;
            case 'S': attrs |= kSystem; break;
            case 'A': attrs |= kArchive; break;
            }
        }
        if (machine.files().setAttributes(path, attrs) != ERROR_SUCCESS) {
            if (error)
                *error = "cannot set attributes of " + path;
            return false;
        }
    }
    return true;
}

} // namespace

fs::path MachineBuilder::dataFolder()
{
    // A set but empty WINSIM_DATA still wins here and yields an empty path.
    if (const char* env = std::getenv("WINSIM_DATA"))
        return env;
    // An installed program finds its data beside it (PREFIX/bin and
    // PREFIX/share/kivora), wherever the prefix is; a program in the build
    // folder finds the source tree's.
    std::error_code ec;
    // The executable's path is read from /proc/self/exe. For example, /opt/x/bin/winsim looks in
    // /opt/x/share/…; if that link cannot be read, or there is no machines folder there, the
    // compiled-in KIVORA_DATA_DIR is used.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = self.parent_path().parent_path() / "share" / "kivora";
        if (fs::is_directory(installed / "machines", ec))
            return installed;
    }
    return KIVORA_DATA_DIR;
}

bool MachineBuilder::create(const fs::path& folder, const std::string& os, const std::string& language,
                            std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    // Both options are checked before anything on disk is touched, so a bad option leaves nothing
    // behind.
    if (os != "win98" && os != "win95" && os != "nt4")
        return fail("unknown --os " + os + " (win98, win95 or nt4)");
    if (language != "ja" && language != "en")
        return fail("unknown --lang " + language + " (ja or en)");
    // Only machine.txt marks a folder as holding a machine; a folder with other content is
    // accepted, and the templates are copied over it.
    if (fs::exists(folder / "machine.txt"))
        return fail(folder.string() + " already holds a machine");
    const fs::path templates = dataFolder() / "machines";
    // win95 and win98 share the win9x templates, and their differences come only from the facts
    // and the variables.
    const std::string family = os == "nt4" ? "nt4" : "win9x";
    if (!fs::is_directory(templates / family / "files"))
        return fail("missing machine templates in " + (templates / family).string());

    Facts facts = Facts::forKind(os, language);
    const Variables vars = variablesFor(facts);
    // The user name stored in the facts is the USER variable converted to the code page, so it
    // agrees with the name the templates insert for @USER@.
    facts.userName = text::fromUtf8(vars.at("USER"), facts.codePage);
    std::error_code ec;
    fs::create_directories(folder / "drives" / "C", ec);
    fs::create_directories(folder / "state", ec);
    if (ec)
        return fail("cannot create " + folder.string() + ": " + ec.message());
    if (!copyTemplateTree(templates / family / "files", folder / "drives" / "C", facts, vars, error))
        return false;
    // The installed program and what is delivered with it.
    const fs::path programFolder = folder / "drives" / "C" / "KIVORA";
    fs::create_directories(programFolder, ec);
    // The program folder is always created, but program/ is copied into it only if the data folder
    // has one.
    if (fs::is_directory(dataFolder() / "program") &&
        !copyTemplateTree(dataFolder() / "program", programFolder, facts, vars, error))
        return false;
    // machine.txt is written only after the copies succeed, so a failed copy leaves a folder that
    // this function does not treat as a machine, and the build can be run again.
    if (!facts.save(folder / "machine.txt"))
        return fail("cannot write " + (folder / "machine.txt").string());
    // Opening the machine now gives the steps that follow a file system and a registry;
    // programPath is a Windows path resolved through the drive map.
    auto machine = Machine::open(folder, error);
    if (!machine)
        return false;
    // The installed program's file: the machine runs it as the program.
    if (machine->files().writeFile(facts.programPath, "WINSIM-PROGRAM kivora\r\n") != ERROR_SUCCESS)
        return fail("cannot write " + facts.programPath);
    // The program file is written after the program/ copy, so its marker replaces any file of the
    // same name. Attributes are set once every listed file exists, because each path is looked up
    // through the machine's file system.
    if (!applyAttributes(*machine, templates / family / "attributes.txt", vars, error))
        return false;
    // Windows is up: the screen takes its colours from the registry.
    if (!SystemColours(*machine).set({}))
        return fail("cannot write the screen colours in " + machine->stateFolder().string());
    return true;
}

bool MachineBuilder::addActiveDesktop(const fs::path& folder, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    // Opening an existing machine; the facts reference below stays valid while the machine lives.
    auto machine = Machine::open(folder, error);
    if (!machine)
        return false;
    const Facts& facts = machine->facts();
    // These paths are built in the code page, since userName and windowsDir are stored that way;
    // they are converted to UTF-8 only for messages and registry text.
    const int cp = facts.codePage;
    // The user's application data: one user on Windows 95/98, a profile per user on NT.
    const std::string applicationData = machine->isWindowsNT()
                                            ? facts.windowsDir + "\\Profiles\\" + facts.userName + "\\Application Data"
                                            : facts.windowsDir + "\\Application Data";
    const std::string explorerFolder = applicationData + "\\Microsoft\\Internet Explorer";
    const std::string quickLaunch = explorerFolder + "\\Quick Launch";
    // Parents are listed before their children so that each createDirectory finds its parent.
    // Folders that already exist are skipped, so running this again keeps them.
    for (const std::string& path : {applicationData, applicationData + "\\Microsoft", explorerFolder, quickLaunch}) {
        if (!machine->files().isDirectory(path) && machine->files().createDirectory(path) != ERROR_SUCCESS)
            return fail("cannot create " + text::toUtf8(path, cp));
    }

    // Backslashes are doubled for a REGEDIT4 quoted string, so C:\WINDOWS\… becomes
    // C:\\WINDOWS\\….
    std::string escaped;
    for (char c : text::toUtf8(quickLaunch, cp))
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // The text is built in UTF-8 and converted to the code page before it is imported.
    const std::string keys = "REGEDIT4\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Desktop\\Components]\r\n"
                             "\"GeneralFlags\"=dword:00000004\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\GrpConv\\MapGroups]\r\n"
                             "\"Quick Launch\"=\"" +
                             escaped + "\"\r\n";
    std::string problem;
    if (machine->registry().importText(text::fromUtf8(keys, cp), &problem) != ERROR_SUCCESS)
        return fail("cannot add the desktop's registry keys: " + problem);

    // The page shows the machine's wallpaper, named as a file URL.
    RegValue wallpaper;
    std::string url;
    if (machine->registry().queryValue("HKEY_CURRENT_USER\\Control Panel\\desktop", "Wallpaper", &wallpaper) ==
        ERROR_SUCCESS) {
        const std::string path = text::toUtf8(wallpaper.data.substr(0, wallpaper.data.find('\0')), cp);
        if (!path.empty() && path != "(None)") {
            url = "file:///" + path;
            std::replace(url.begin(), url.end(), '\\', '/');
        }
    }
    auto page = io::readFile(dataFolder() / "machines" / "active-desktop" / "Desktop.htt");
    if (!page)
        return fail("missing the desktop page in " + (dataFolder() / "machines" / "active-desktop").string());
    const std::string pagePath = explorerFolder + "\\Desktop.htt";
    // Only WALLPAPERURL is substituted, so any other @NAME@ token in the page is kept as written.
    // A failure of either the write or the attribute change fails the step.
    if (machine->files().writeFile(pagePath, toMachineText(substitute(*page, {{"WALLPAPERURL", url}}), cp)) !=
            ERROR_SUCCESS ||
        machine->files().setAttributes(pagePath, kHidden | kSystem) != ERROR_SUCCESS)
        return fail("cannot write " + text::toUtf8(pagePath, cp));
    return true;
}

} // namespace winsim
