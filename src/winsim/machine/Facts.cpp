/*
 * Reads and writes a machine's facts as a key=value text file. One table of Field rows ties each
 * key to a getter and a setter on a Facts member. load() parses the lines into a map and runs each
 * row's setter, save() writes each row's getter result in table order, and forKind() builds facts
 * from an os and a language name. Four text fields are converted between the code page and UTF-8
 * on the way in and out.
 */
#include "winsim/machine/Facts.h"

#include "winsim/io/HostFile.h"
#include "winsim/text/CodePage.h"

#include <functional>
#include <map>
#include <sstream>

namespace winsim {
namespace {

// One row per fact: how it is named in the file and where it lives.
struct Field {
    const char* key;
    std::function<std::string(const Facts&)> get;
    std::function<bool(Facts&, const std::string&)> set;
};

// The setter accepts any text, so a text field never fails to load.
Field textField(const char* key, std::string Facts::*member)
{
    return {key, [member](const Facts& f) { return f.*member; },
            [member](Facts& f, const std::string& v) {
                f.*member = v;
                return true;
            }};
}

Field numberField(const char* key, int Facts::*member)
{
    return {key, [member](const Facts& f) { return std::to_string(f.*member); },
            [member](Facts& f, const std::string& v) {
                try {
                    std::size_t used = 0;
                    // stoi throws on empty or out-of-range text, and the used check rejects
                    // trailing characters: "12x" stores 12 but returns false, which fails load().
                    f.*member = std::stoi(v, &used);
                    return used == v.size();
                } catch (...) {
                    return false;
                }
            }};
}

const std::vector<Field>& fields()
{
    // Built once on first use; its order is the order of the saved file and of the field loop in
    // load().
    static const std::vector<Field> all = {
        textField("os", &Facts::os),
        textField("version", &Facts::versionName),
        numberField("platform_id", &Facts::platformId),
        numberField("major", &Facts::majorVersion),
        numberField("minor", &Facts::minorVersion),
        numberField("build", &Facts::buildNumber),
        textField("service_pack", &Facts::servicePack),
        textField("language", &Facts::language),
        numberField("code_page", &Facts::codePage),
        textField("user", &Facts::userName),
        textField("windows_dir", &Facts::windowsDir),
        textField("system_dir", &Facts::systemDir),
        textField("program", &Facts::programPath),
        numberField("screen_width", &Facts::screenWidth),
        numberField("screen_height", &Facts::screenHeight),
        numberField("twips_per_pixel", &Facts::twipsPerPixel),
        textField("drives", &Facts::drives),
    };
    return all;
}

// Text facts are stored as UTF-8 in the file so that it can be edited by hand;
// in memory they are bytes of the machine's code page.
bool isTextInCodePage(const std::string& key)
{
    return key == "user" || key == "windows_dir" || key == "system_dir" || key == "program";
}

} // namespace

std::optional<Facts> Facts::load(const std::filesystem::path& file, std::string* error)
{
    auto content = io::readFile(file);
    if (!content) {
        if (error)
            *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    std::istringstream in(*content);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A trailing CR is dropped, so files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            if (error)
                *error = file.string() + ":" + std::to_string(lineNo) + ": expected key=value";
            return std::nullopt;
        }
        // A key given twice keeps the later value; keys not in the table are stored but never
        // read.
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // Keys absent from the file leave their member at the default-constructed value.
    Facts facts;
    auto cp = values.find("code_page");
    if (cp != values.end())
        facts.codePage = cp->second == "932" ? 932 : 1252;
    for (const auto& field : fields()) {
        auto it = values.find(field.key);
        if (it == values.end())
            continue;
        // Conversion uses facts.codePage as set so far; code_page comes before the four converted
        // rows in the table, so its own setter has already run.
        std::string value = isTextInCodePage(field.key) ? text::fromUtf8(it->second, facts.codePage) : it->second;
        if (!field.set(facts, value)) {
            if (error)
                *error = file.string() + ": bad value for " + field.key + ": " + it->second;
            return std::nullopt;
        }
    }
    return facts;
}

bool Facts::save(const std::filesystem::path& file) const
{
    std::string out = "# winsim machine facts\n";
    for (const auto& field : fields()) {
        std::string value = field.get(*this);
        if (isTextInCodePage(field.key))
            value = text::toUtf8(value, codePage);
        out += std::string(field.key) + "=" + value + "\n";
    }
    return io::writeFileAtomically(file, out);
}

Facts Facts::forKind(const std::string& os, const std::string& language)
{
    Facts f;
    f.os = os;
    f.language = language;
    // Any language other than "ja" gets 1252, and any os other than the two named gets the 98 SE
    // values. Only nt4 sets the two folders; the others keep their defaults.
    f.codePage = language == "ja" ? 932 : 1252;
    if (os == "win95") {
        f.versionName = "Windows 95";
        f.platformId = 1;
        f.majorVersion = 4;
        f.minorVersion = 0;
        f.buildNumber = 950;
        f.servicePack = "";
    } else if (os == "nt4") {
        f.versionName = "Windows NT 4.0";
        f.platformId = 2;
        f.majorVersion = 4;
        f.minorVersion = 0;
        f.buildNumber = 1381;
        f.servicePack = "Service Pack 6";
        f.windowsDir = "C:\\WINNT";
        f.systemDir = "C:\\WINNT\\system32";
    } else {
        f.versionName = "Windows 98 SE";
        f.platformId = 1;
        f.majorVersion = 4;
        f.minorVersion = 10;
        f.buildNumber = 2222;
        f.servicePack = " A ";
    }
    return f;
}

} // namespace winsim
