/*
 * Implements `winsim reg` and its sub-commands on a machine's registry. runRegCommand looks up the
 * first word in a table and builds a RegCall. The RegCall carries the machine, the registry, the
 * output streams and the sub-command name used in every message. Each sub-command checks its
 * argument count, turns KEY into code-page bytes starting with a root name, calls one Registry
 * operation, and passes the resulting status to RegCall::result. result maps registry statuses to
 * exit codes 0, 1 or 2 and names the cause on the error stream. The parse helpers turn DWORD and
 * hex text into the raw bytes setValue stores.
 */
#include "winsim/cli/RegCommand.h"

#include "winsim/api/Win32Types.h"
#include "winsim/io/HostFile.h"
#include "winsim/machine/Machine.h"
#include "winsim/registry/RegText.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>

namespace winsim {
namespace {

constexpr int kDone = 0;
constexpr int kMissing = 1;
constexpr int kWrongArgument = 2;

constexpr const char* kUsage = "usage: winsim reg get KEY [VALUE]\n"
                               "       winsim reg set KEY VALUE sz|dword|binary|dword5 DATA\n"
                               "       winsim reg delete KEY [VALUE]\n"
                               "       winsim reg delete-key KEY\n"
                               "       winsim reg create KEY\n"
                               "       winsim reg export FILE KEY\n"
                               "       winsim reg import FILE\n";

// One sub-command at work: the machine, its streams, and the messages.
class RegCall {
public:
    // The registry reference is taken once here, so every call in a sub-command works on the same
    // Registry object.
    RegCall(Machine& machine, std::string name, std::ostream& out, std::ostream& err)
        : machine_(machine), registry_(machine.registry()), name_(std::move(name)), out_(out), err_(err)
    {
    }

    Registry& registry() { return registry_; }
    std::ostream& out() { return out_; }
    // Converts UTF-8 arguments to the machine's code page; utf8 below is the way back for output.
    std::string bytes(const std::string& utf8) const { return text::fromUtf8(utf8, machine_.codePage()); }
    int codePage() const { return machine_.codePage(); }
    std::string utf8(std::string_view bytes) const { return text::toUtf8(bytes, machine_.codePage()); }

    // Prints one "wrong WHAT" line naming the argument as given, then returns 2, so callers can
    // return it directly.
    int wrong(const std::string& what, const std::string& given, const std::string& why)
    {
        err_ << "winsim reg " << name_ << ": wrong " << what << " \"" << given << "\": " << why << "\n";
        return kWrongArgument;
    }

    // The expected argument words are followed by the full usage text.
    int usage(const std::string& expected)
    {
        err_ << "winsim reg " << name_ << ": wrong number of arguments, expected " << expected << "\n" << kUsage;
        return kWrongArgument;
    }

    // The KEY argument in the code page, when it begins with a root name.
    std::optional<std::string> key(const std::string& given)
    {
        std::string key = bytes(given);
        // A KEY that does not start with a root name is reported here, and the caller returns 2
        // without printing again.
        if (!registry_.layout().split(key)) {
            wrong("KEY", given, "it must begin with a root name such as HKEY_LOCAL_MACHINE or HKCU");
            return std::nullopt;
        }
        return key;
    }

    // Exit status and message for a registry result; `key` and `value` (may
    // be null for a key-only call) are the UTF-8 arguments.
    int result(long status, const std::string& key, const std::string* value = nullptr)
    {
        switch (status) {
        case winapi::ERROR_SUCCESS: return kDone;
        // One status covers both a missing key and a missing value. When a value name was given,
        // opening the key tells the two apart: an existing key means the value is missing, and an
        // empty name is reported as the default value.
        case winapi::ERROR_FILE_NOT_FOUND:
            if (value && registry_.openKey(bytes(key)) == winapi::ERROR_SUCCESS)
                err_ << "winsim reg " << name_ << ": "
                     << (value->empty() ? std::string("no default value") : "no value \"" + *value + "\"") << " in "
                     << key << "\n";
            else
                err_ << "winsim reg " << name_ << ": no key " << key << "\n";
            return kMissing;
        // The message names two causes: the key is in no hive, or it is the top key of a hive.
        case winapi::ERROR_ACCESS_DENIED:
            err_ << "winsim reg " << name_ << ": refused for " << key
                 << ": no hive holds it, or it is the top key of a hive\n";
            return kMissing;
        case winapi::ERROR_INVALID_PARAMETER:
            // Blames VALUE when a value name was passed and KEY otherwise, with status 2.
            return wrong(value ? "VALUE" : "KEY", value ? *value : key, "the name cannot be stored in a hive");
        case winapi::ERROR_REGISTRY_CORRUPT:
            err_ << "winsim reg " << name_ << ": the hive is damaged: " << registry_.problem() << "\n";
            return kMissing;
        // Any other status is printed as a number, together with the registry's own description of
        // the problem.
        default:
            err_ << "winsim reg " << name_ << ": the hive cannot be read or written (error " << status
                 << "): " << registry_.problem() << "\n";
            return kMissing;
        }
    }

private:
    Machine& machine_;
    Registry& registry_;
    std::string name_;
    std::ostream& out_;
    std::ostream& err_;
};

// Accepts decimal from -2147483648 to 4294967295, or "0x" followed by hex that fits 32 bits. For
// example, "-1" and "0xffffffff" give the same 32 bits.
std::optional<std::uint32_t> parseDword(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // "0x" alone is too short for this branch. It falls to decimal, which stops after the 0 and is
    // refused because the text is not used up.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t number = 0;
        // A hex number too large for 32 bits makes from_chars report an error, and the text is
        // refused.
        auto [end, ec] = std::from_chars(first + 2, last, number, 16);
        return ec == std::errc() && end == last ? std::optional(number) : std::nullopt;
    }
    long long number = 0;
    auto [end, ec] = std::from_chars(first, last, number, 10);
    // The whole text must be the number, so "12abc" and the empty string are refused.
    if (ec != std::errc() || end != last || text.empty() || number < -2147483648LL || number > 4294967295LL)
        return std::nullopt;
    // Negative numbers wrap into the unsigned range, so -1 becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(number);
}

std::optional<std::string> parseHexBytes(std::string text)
{
    // An optional "hex:" prefix is dropped, and commas and spaces are ignored. For example,
    // "hex:01, 02,ff" and "0102ff" both give the three bytes 01 02 ff.
    if (text.rfind("hex:", 0) == 0)
        text.erase(0, 4);
    std::string digits;
    for (char c : text)
        if (c != ',' && c != ' ')
            digits.push_back(c);
    // An odd number of digits would leave half a byte, so it is refused. Empty text gives zero
    // bytes.
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, value, 16);
        if (ec != std::errc() || end != digits.data() + i + 2)
            return std::nullopt;
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// The lowest byte comes first: 0x12345678 becomes 78 56 34 12.
std::string littleEndian(std::uint32_t number)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
    return bytes;
}

int getCommand(RegCall& call, const std::vector<std::string>& args)
{
    if (args.empty() || args.size() > 2)
        return call.usage("KEY [VALUE]");
    auto key = call.key(args[0]);
    if (!key)
        return kWrongArgument;
    // With no VALUE the empty name is used, which stands for the key's default value.
    const std::string name = args.size() > 1 ? args[1] : std::string();
    RegValue value;
    if (long status = call.registry().queryValue(*key, call.bytes(name), &value); status != winapi::ERROR_SUCCESS)
        return call.result(status, args[0], &name);
    // A string is printed only up to its first NUL, converted back to UTF-8. Every other type is
    // printed as the text reg::formatData makes, with code page 1252 passed.
    if (value.type == winapi::REG_SZ)
        call.out() << call.utf8(std::string_view(value.data).substr(0, value.data.find('\0'))) << "\n";
    else
        call.out() << reg::formatData(value.type, value.data, 1252) << "\n";
    return kDone;
}

int setCommand(RegCall& call, const std::vector<std::string>& args)
{
    if (args.size() != 4)
        return call.usage("KEY VALUE TYPE DATA");
    auto key = call.key(args[0]);
    if (!key)
        return kWrongArgument;
    // VALUE is checked here against the machine's code page, before DATA and TYPE are looked at.
    if (auto loss = text::lossInCodePage(args[1], call.codePage()))
        return call.wrong("VALUE", args[1], *loss);
    const std::string& type = args[2];
    const std::string& data = args[3];
    std::uint32_t typeCode = 0;
    std::string bytes;
    if (type == "sz") {
        if (auto loss = text::lossInCodePage(data, call.codePage()))
            return call.wrong("DATA", data, *loss);
        typeCode = winapi::REG_SZ;
        bytes = call.bytes(data);
        // A string is stored with its terminating NUL.
        bytes.push_back('\0');
    } else if (type == "dword" || type == "dword5") {
        auto number = parseDword(data);
        if (!number)
            return call.wrong("DATA", data, "a " + type + " is a decimal or 0x-hexadecimal 32-bit number");
        // Both dword and dword5 are stored as the four bytes littleEndian gives; only the type
        // code differs.
        typeCode = type == "dword" ? winapi::REG_DWORD : winapi::REG_DWORD_BIG_ENDIAN;
        bytes = littleEndian(*number);
    } else if (type == "binary") {
        auto parsed = parseHexBytes(data);
        if (!parsed)
            return call.wrong("DATA", data, "binary data is hex bytes such as 01,02,ff");
        typeCode = winapi::REG_BINARY;
        bytes = *parsed;
    } else {
        return call.wrong("TYPE", type, "one of sz, dword, binary, dword5");
    }
    // The key is made only when it is missing: setting a value of a key
    // that exists changes only that key's lines of the hive file.
    auto& registry = call.registry();
    const std::string name = call.bytes(args[1]);
    long status = registry.setValue(*key, name, typeCode, bytes);
    if (status == winapi::ERROR_FILE_NOT_FOUND) {
        // A failure to create the key is reported against KEY alone, so the message reads as a key
        // problem and not a value problem.
        if (status = registry.createKey(*key); status != winapi::ERROR_SUCCESS)
            return call.result(status, args[0]);
        status = registry.setValue(*key, name, typeCode, bytes);
    }
    return call.result(status, args[0], &args[1]);
}

int deleteCommand(RegCall& call, const std::vector<std::string>& args)
{
    if (args.empty() || args.size() > 2)
        return call.usage("KEY [VALUE]");
    auto key = call.key(args[0]);
    if (!key)
        return kWrongArgument;
    // As everywhere in the tool, an omitted VALUE is the key's default value;
    // a whole key goes only with delete-key.
    const std::string value = args.size() == 2 ? args[1] : std::string();
    // The empty name is passed on as well, so result reports a missing default value as "no
    // default value".
    return call.result(call.registry().deleteValue(*key, call.bytes(value)), args[0], &value);
}

int deleteKeyCommand(RegCall& call, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return call.usage("KEY");
    auto key = call.key(args[0]);
    if (!key)
        return kWrongArgument;
    // Reports through result with no value name, so a missing key gives status 1.
    return call.result(call.registry().deleteKey(*key, true), args[0]);
}

int createCommand(RegCall& call, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return call.usage("KEY");
    auto key = call.key(args[0]);
    if (!key)
        return kWrongArgument;
    return call.result(call.registry().createKey(*key), args[0]);
}

int exportCommand(RegCall& call, const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return call.usage("FILE KEY");
    auto key = call.key(args[1]);
    if (!key)
        return kWrongArgument;
    std::string text;
    if (long status = call.registry().exportKey(*key, &text); status != winapi::ERROR_SUCCESS)
        return call.result(status, args[1]);
    // A FILE of "-" writes the exported text to standard output instead of to a host file.
    if (args[0] == "-") {
        call.out() << text;
        return kDone;
    }
    // The file is written only after the export succeeded, so a failed export never touches FILE.
    if (!io::writeFileAtomically(args[0], text))
        return call.wrong("FILE", args[0], "cannot be written");
    return kDone;
}

int importCommand(RegCall& call, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return call.usage("FILE");
    // FILE is a host path read as is, with no code page conversion of the path.
    auto text = io::readFile(args[0]);
    if (!text)
        return call.wrong("FILE", args[0], "cannot be read");
    std::string problem;
    const long status = call.registry().importText(*text, &problem);
    // A refused line or an access problem in the file is reported as a wrong FILE with status 2.
    // The registry's problem text is converted to UTF-8 for the message.
    if (status == winapi::ERROR_INVALID_PARAMETER)
        return call.wrong("FILE", args[0], call.utf8(problem));
    if (status == winapi::ERROR_ACCESS_DENIED)
        return call.wrong("FILE", args[0], call.utf8(problem));
    return call.result(status, args[0]);
}

} // namespace

int runRegCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    using SubCommand = std::function<int(RegCall&, const std::vector<std::string>&)>;
    // Built on the first call. A std::map lookup needs the exact sub-command word, so case
    // differences are unknown sub-commands.
    static const std::map<std::string, SubCommand> commands = {
        {"get", getCommand},       {"set", setCommand},
        {"delete", deleteCommand}, {"delete-key", deleteKeyCommand},
        {"create", createCommand}, {"export", exportCommand},
        {"import", importCommand},
    };
    // With no words at all, the lookup is skipped and the command is reported as missing.
    auto it = args.empty() ? commands.end() : commands.find(args[0]);
    if (it == commands.end()) {
        err << (args.empty() ? "winsim reg: missing sub-command\n"
                             : "winsim reg: unknown sub-command " + args[0] + "\n")
            << kUsage;
        return kWrongArgument;
    }
    RegCall call(machine, args[0], out, err);
    // The sub-command gets only the words after its own name, so its args[0] is KEY or FILE.
    return it->second(call, std::vector<std::string>(args.begin() + 1, args.end()));
}

} // namespace winsim
