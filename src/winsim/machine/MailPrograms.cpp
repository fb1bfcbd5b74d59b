/*
 * Installs mail program layouts into a machine that already exists. For each name, files are
 * written through the machine's file system and registry keys are imported as REGEDIT4 text. Every
 * name is checked before the machine is opened, so an unknown name changes nothing. The installers
 * then run in the given order, and the first failure stops them, leaving earlier work in place.
 * Installer wraps folder creation, file writing and key import, and it keeps the last failure
 * message for the caller; paths and user names stay in the machine's code page.
 */
#include "winsim/machine/MailPrograms.h"

#include "winsim/machine/Machine.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>

namespace winsim {
namespace {

// A path as it stands inside a quoted text of a REGEDIT4 file.
std::string quoted(const std::string& path)
{
    // Each backslash is doubled: C:\A\B becomes C:\\A\\B. Every other character, quotes included,
    // passes through unchanged.
    std::string out;
    for (char c : path)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

// REG_EXPAND_SZ data as a REGEDIT4 file writes it: hex(2): and the bytes
// with their NUL.
std::string expandable(const std::string& text)
{
    std::string out = "hex(2):";
    // The NUL is appended before the bytes are encoded, and the final comma is then dropped, so
    // "ab" becomes hex(2):61,62,00.
    for (unsigned char c : text + std::string(1, '\0')) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x,", c);
        out += digits;
    }
    out.pop_back();
    return out;
}

class Installer {
public:
    explicit Installer(Machine& machine) : machine_(machine) {}

    // Every missing folder of the path, from the drive down.
    bool folder(const std::string& path)
    {
        // The search starts after the three characters of "C:\". Each pass handles the prefix up
        // to the next backslash, and the last pass handles the whole path; for C:\A\B that is
        // C:\A, then C:\A\B. Folders that already exist are left alone.
        for (std::size_t at = path.find('\\', 3);; at = path.find('\\', at + 1)) {
            const std::string part = path.substr(0, at);
            if (!machine_.files().isDirectory(part) && machine_.files().createDirectory(part) != ERROR_SUCCESS)
                return fail("cannot create " + part);
            if (at == std::string::npos)
                return true;
        }
    }
    bool file(const std::string& path, const std::string& content)
    {
        if (!folder(path.substr(0, path.rfind('\\'))))
            return false;
        // fail returns false, so the || yields false with why_ set.
        return machine_.files().writeFile(path, content) == ERROR_SUCCESS || fail("cannot write " + path);
    }
    bool keys(const std::string& regText)
    {
        std::string problem;
        // The REGEDIT4 header is added here, so callers pass only the key sections.
        return machine_.registry().importText("REGEDIT4\r\n\r\n" + regText, &problem) == ERROR_SUCCESS ||
               fail("cannot add registry keys: " + problem);
    }

    const std::string& why() const { return why_; }
    const Facts& facts() const { return machine_.facts(); }
    // The user's application data: one user on Windows 95/98, a profile per user on NT.
    std::string applicationData() const
    {
        return machine_.isWindowsNT() ? facts().windowsDir + "\\Profiles\\" + facts().userName + "\\Application Data"
                                      : facts().windowsDir + "\\Application Data";
    }

private:
    // Only the latest message is kept; a later failure overwrites it.
    bool fail(const std::string& why)
    {
        why_ = why;
        return false;
    }

    Machine& machine_;
    std::string why_;
};

// Builds a minimal message with CR LF line ends, whose body repeats the subject.
std::string mailMessage(const std::string& from, const std::string& subject)
{
    return "From: " + from + "\r\nTo: you@example.jp\r\nSubject: " + subject +
           "\r\nDate: Fri, 1 Oct 1999 10:00:00 +0900\r\n\r\n" + subject + "\r\n";
}

// Netscape's own registry file: a header, the names and the profile's path
// as NUL-ended strings, then the nodes that point at them by offset. So the
// path stands at a fixed place that later offsets rely on: text of another
// length there would move every node after it.
std::string netscapeRegistryFile(const std::string& user, const std::string& profile)
{
    // Each string is stored with its NUL, and its offset counts from the start of the file, just
    // after the 16-byte header. With user "taro", "/" is at 16, "Users" at 18, "taro" at 24 and
    // "ProfileLocation" at 29. If two strings are equal, the map keeps the later offset.
    std::string strings;
    std::map<std::string, std::uint32_t> at;
    constexpr std::uint32_t kHeader = 16;
    for (const std::string& s : {std::string("/"), std::string("Users"), user, std::string("ProfileLocation"), profile,
                                 std::string("Common"), std::string("Version"), std::string("4.7")}) {
        at[s] = kHeader + static_cast<std::uint32_t>(strings.size());
        strings += s + '\0';
    }
    // Writes n as four bytes with the low byte first: 0x12345678 becomes 78 56 34 12.
    auto number = [](std::string& out, std::uint32_t n) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((n >> (8 * i)) & 0xFF);
    };
    struct Node {
        std::string name;
        std::string value;
    };
    const Node nodes[] = {{"/", ""}, {"Users", ""}, {user, ""}, {"ProfileLocation", profile}, {"Version", "4.7"}};
    const std::uint32_t firstNode = kHeader + static_cast<std::uint32_t>(strings.size());
    constexpr std::uint32_t kNodeSize = 16;
    std::string table;
    // Each node is 16 bytes: the name's offset, the value's offset or 0, the value's length
    // counting its NUL or 0, and the next node's offset, which is 0 for the last node. The
    // ProfileLocation node's length is profile.size() + 1.
    for (std::size_t i = 0; i < std::size(nodes); ++i) {
        number(table, at[nodes[i].name]);
        number(table, nodes[i].value.empty() ? 0 : at[nodes[i].value]);
        number(table, static_cast<std::uint32_t>(nodes[i].value.size() + (nodes[i].value.empty() ? 0 : 1)));
        number(table, i + 1 < std::size(nodes) ? firstNode + kNodeSize * static_cast<std::uint32_t>(i + 1) : 0);
    }
    // The header is 16 bytes: the tag, four fixed bytes, the end offset, and the offset of the
    // first node.
    std::string header = "NSRG";
    header += std::string("\x01\x00\x02\x00", 4);
    // The end offset is firstNode plus the table size, which equals the size of the returned
    // string.
    number(header, firstNode + static_cast<std::uint32_t>(table.size()));
    number(header, firstNode);
    return header + strings + table;
}

bool addNetscape(Installer& in)
{
    const std::string user = in.facts().userName;
    const std::string root = MailPrograms::netscapeFolder();
    const std::string program = root + "\\Communicator\\Program";
    const std::string profile = root + "\\Users\\" + user;
    const std::string address = text::toUtf8(user, in.facts().codePage) + "@example.jp";
    // The chain stops at the first failed write, and files already written stay in place.
    const bool files =
        in.file(program + "\\netscape.exe", "WINSIM-FIXTURE Netscape Communicator 4.7\r\n") &&
        in.file(program + "\\netscp.cfg", "; Communicator settings\r\n") &&
        in.file(profile + "\\prefs.js", "user_pref(\"mail.directory\", \"" + quoted(profile + "\\Mail") +
                                            "\");\r\nuser_pref(\"mail.identity.useremail\", \"" + address +
                                            "\");\r\n") &&
        in.file(profile + "\\bookmark.htm", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<TITLE>Bookmarks</TITLE>\r\n") &&
        in.file(profile + "\\Mail\\Inbox", mailMessage("friend@example.jp", "Hello from Netscape")) &&
        in.file(profile + "\\Mail\\Inbox.snm", std::string("\x00\x1e\x00\x01summary", 11)) &&
        in.file(profile + "\\Mail\\Sent", mailMessage(address, "Sent with Netscape")) &&
        in.file(profile + "\\Cache\\M0A1B2C3.HTM", "<HTML>cached page</HTML>\r\n") &&
        in.file(in.facts().windowsDir + "\\nsreg.dat", netscapeRegistryFile(user, profile));
    if (!files)
        return false;
    const std::string navigator = "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator";
    const std::string messenger = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Clients\\Mail\\Netscape Messenger";
    // Inside the command's data, \" gives a literal quote, so the default value reads the quoted
    // path to netscape.exe followed by -mail.
    return in.keys(navigator + "\\Main]\r\n\"Install Directory\"=\"" + quoted(program) +
                   "\"\r\n\"Current Version\"=\"4.7 (ja)\"\r\n\r\n" + navigator + "\\Users]\r\n\"CurrentUser\"=\"" +
                   user + "\"\r\n\r\n" + navigator + "\\Users\\" + user + "]\r\n\"DirRoot\"=\"" + quoted(profile) +
                   "\"\r\n\r\n" + navigator + "\\4.7 (ja)\\Main]\r\n\"Install Directory\"=\"" + quoted(program) +
                   "\"\r\n\r\n" + messenger + "]\r\n@=\"Netscape Messenger\"\r\n\"DLLPath\"=\"" +
                   quoted(program + "\\nsmapi32.dll") + "\"\r\n\r\n" + messenger +
                   "\\shell\\open\\command]\r\n@=\"\\\"" + quoted(program + "\\netscape.exe") + "\\\" -mail\"\r\n");
}

// The mail account that both layouts share.
bool addMailAccount(Installer& in)
{
    // oe4 and oe5 both call this, so installing both imports the same account keys twice.
    const std::string user = in.facts().userName;
    return in.keys("[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager]\r\n"
                   "\"Default Mail Account\"=\"00000001\"\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001]\r\n"
                   "\"Account Name\"=\"mail.example.jp\"\r\n\"POP3 Server\"=\"mail.example.jp\"\r\n"
                   "\"POP3 User Name\"=\"" +
                   user + "\"\r\n\"SMTP Server\"=\"mail.example.jp\"\r\n\"SMTP Email Address\"=\"" + user +
                   "@example.jp\"\r\n");
}

bool addOutlookExpress4(Installer& in)
{
    const std::string store = in.applicationData() + "\\Microsoft\\Outlook Express";
    const std::string mail = store + "\\Mail";
    const bool files = in.file(mail + "\\Inbox.mbx", "JMF6" + mailMessage("friend@example.jp", "Hello from OE")) &&
                       in.file(mail + "\\Inbox.idx", std::string("JMF9\x01\x00\x00\x00", 8)) &&
                       in.file(mail + "\\Sent Items.mbx", "JMF6" + mailMessage("you@example.jp", "Sent from OE")) &&
                       in.file(mail + "\\folders.nch", std::string("\x00\x01\x02\x03folders", 11));
    // The files come first, then the account, then the store keys under HKEY_USERS\.DEFAULT, each
    // step reached only if the one before it succeeded.
    return files && addMailAccount(in) &&
           in.keys("[HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Outlook Express]\r\n\"Store Root\"=\"" + quoted(store) +
                   "\"\r\n\"MailStore\"=\"" + quoted(mail) +
                   "\"\r\n\r\n"
                   "[HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Outlook Express\\Mail]\r\n"
                   "\"Check Mail Interval\"=dword:0000001e\r\n");
}

// The files go under applicationData, while Store Root is written through expandable as
// REG_EXPAND_SZ, so its %UserProfile% reference stays unexpanded in the data.
bool addIdentity(Installer& in, const std::string& id, const std::string& name, const std::string& subject)
{
    const std::string store = in.applicationData() + "\\Identities\\" + id + "\\Microsoft\\Outlook Express";
    const std::string key = "[HKEY_CURRENT_USER\\Identities\\" + id;
    // These four bytes are prefixed to the content of each .dbx file written below.
    const std::string dbx = std::string("\xCF\xAD\x12\xFE", 4);
    return in.file(store + "\\Inbox.dbx", dbx + mailMessage("friend@example.jp", subject)) &&
           in.file(store + "\\Sent Items.dbx", dbx + mailMessage("you@example.jp", "Sent: " + subject)) &&
           in.file(store + "\\Folders.dbx", dbx + "Inbox\r\nSent Items\r\n") &&
           in.keys(key + "]\r\n\"Username\"=\"" + name + "\"\r\n\"User ID\"=\"" + id + "\"\r\n\r\n" + key +
                   "\\Software\\Microsoft\\Outlook Express\\5.0]\r\n\"Welcome Message\"=dword:00000000\r\n"
                   "\"Store Root\"=" +
                   expandable("%UserProfile%\\Application Data\\Identities\\" + id + "\\Microsoft\\Outlook Express") +
                   "\r\n\r\n" + key +
                   "\\Software\\Microsoft\\Outlook Express\\5.0\\Mail]\r\n\"Safe Attachments\"=dword:00000001\r\n"
                   "\"Signature\"=\"" +
                   name + "\"\r\n");
}

bool addOutlookExpress5(Installer& in)
{
    const std::string id = MailPrograms::defaultIdentity();
    // The other identity is added before the default one. The Identities key then names the
    // default id as both the default and the last user, and AppData under Shell Folders is set to
    // applicationData.
    return addMailAccount(in) && addIdentity(in, MailPrograms::otherIdentity(), "Hanako", "Hello, Hanako") &&
           addIdentity(in, id, "Main Identity", "Hello from OE5") &&
           in.keys("[HKEY_CURRENT_USER\\Identities]\r\n\"Default User ID\"=\"" + id + "\"\r\n\"Last User ID\"=\"" + id +
                   "\"\r\n\"Last Username\"=\"Main Identity\"\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\r\n"
                   "\"AppData\"=\"" +
                   quoted(in.applicationData()) + "\"\r\n");
}

} // namespace

const std::vector<std::string>& MailPrograms::names()
{
    static const std::vector<std::string> names = {"netscape", "oe4", "oe5"};
    return names;
}

bool MailPrograms::add(const std::filesystem::path& folder, const std::vector<std::string>& programs,
                       std::string* error)
{
    // Maps each name from names() to the function that installs it.
    const std::map<std::string, std::function<bool(Installer&)>> installers = {
        {"netscape", addNetscape}, {"oe4", addOutlookExpress4}, {"oe5", addOutlookExpress5}};
    // Every name is checked before the machine is opened. A name listed twice is installed twice.
    for (const std::string& name : programs) {
        if (!installers.count(name)) {
            if (error)
                *error = "unknown program " + name + " (netscape, oe4 or oe5)";
            return false;
        }
    }
    auto machine = Machine::open(folder, error);
    if (!machine)
        return false;
    Installer installer(*machine);
    for (const std::string& name : programs) {
        // Every name passed the check above, so at finds it; the installer's message is added to
        // the error.
        if (!installers.at(name)(installer)) {
            if (error)
                *error = "cannot install " + name + ": " + installer.why();
            return false;
        }
    }
    return true;
}

} // namespace winsim
