/*
 * Serves registry calls over hive files mounted at keys of the layout, and imports and exports the
 * text form. Every call maps its key with locate() to the hive whose mount key is its longest
 * prefix, or to no hive for keys that only lie above mounts; those keys are listed from mount keys
 * (virtualSubKeys) and hold no values. Reads go through loadKey, which refreshes the hive first.
 * Writes go through change(), which holds a lock file, refreshes each hive involved, runs the edit
 * on the trees and saves only if something changed. problem_ keeps the reason for the last
 * failure.
 */
#include "winsim/registry/Registry.h"

#include "winsim/api/Win32Types.h"
#include "winsim/io/HostFile.h"
#include "winsim/machine/Machine.h"
#include "winsim/registry/Hive.h"
#include "winsim/registry/KeyPath.h"
#include "winsim/registry/RegParser.h"
#include "winsim/registry/RegText.h"
#include "winsim/text/CodePage.h"

#include <algorithm>
#include <map>
#include <set>

namespace winsim {

using namespace winapi;
using reg::Hive;

// Filled by locate(). When hive is set, names is the hive's mount key followed by below.
struct Registry::Location {
    std::string root;               // the long root name the caller wrote
    std::size_t namesGiven = 0;     // how many names the caller wrote below the root
    std::vector<std::string> names; // the canonical names of the key
    Hive* hive = nullptr;           // null for a key above the hives
    std::vector<std::string> below; // the names below the hive's key
};

namespace {

// Names that the text format could not carry back as they are.
bool isStorableName(std::string_view name, int codePage)
{
    // A value line is one line, so CR or LF would split it, and a name that is ill-formed in code
    // page 932 would not read back. Callers refuse such names with ERROR_INVALID_PARAMETER.
    return name.find_first_of("\r\n") == std::string_view::npos && reg::isWellFormedText(name, codePage);
}

} // namespace

// One Hive per mount of the layout, in layout order; each is given the file where it notes what it
// last wrote.
Registry::Registry(Machine& machine) : machine_(machine), layout_(reg::HiveLayout::forMachine(machine.facts()))
{
    for (const reg::HiveMount& mount : layout_.hives())
        hives_.push_back(std::make_unique<Hive>(machine.files(), layout_, mount, writtenRecord(mount)));
}

Registry::~Registry() = default;

std::filesystem::path Registry::lockFile() const { return machine_.stateFolder() / "registry.lock"; }

std::filesystem::path Registry::writtenRecord(const reg::HiveMount& mount) const
{
    // "C:\WINDOWS\SYSTEM.DAT" is noted in "hive C__WINDOWS_SYSTEM.DAT.written".
    std::string name = "hive ";
    // Separators and the drive colon become '_', so the record is a single file name in the state
    // folder.
    for (char c : mount.file)
        name.push_back(c == '\\' || c == '/' || c == ':' ? '_' : c);
    return machine_.stateFolder() / (name + ".written");
}

bool Registry::locate(std::string_view key, Location& where) const
{
    auto parts = layout_.split(key);
    auto names = layout_.canonical(key);
    if (!parts || !names)
        return false;
    where.root = parts->first;
    where.namesGiven = parts->second.size();
    where.names = std::move(*names);
    where.hive = nullptr;
    // The longest mount key that prefixes the names wins, so a hive mounted under another hive's
    // key takes the keys below it. With mounts of two and three names both matching a four-name
    // path, the longer mount wins and below holds one name. With no match, best stays 0, hive is
    // null and below holds the whole path.
    std::size_t best = 0;
    for (const auto& hive : hives_) {
        const auto& mountKey = hive->mount().key;
        if (mountKey.size() > best && reg::startsWith(where.names, mountKey, layout_.codePage())) {
            best = mountKey.size();
            where.hive = hive.get();
        }
    }
    where.below.assign(where.names.begin() + static_cast<std::ptrdiff_t>(best), where.names.end());
    return true;
}

std::vector<std::string> Registry::virtualSubKeys(const std::vector<std::string>& names) const
{
    std::map<std::string, std::string> found; // by upper-cased name, so that they come out sorted
    for (const auto& hive : hives_) {
        const auto& mountKey = hive->mount().key;
        // Each mount key longer than names and starting with them contributes its next name.
        // Keying the map by the upper-cased name sorts the list and merges mounts that share that
        // name, keeping the first spelling met.
        if (mountKey.size() > names.size() && reg::startsWith(mountKey, names, layout_.codePage())) {
            const std::string& name = mountKey[names.size()];
            found.emplace(text::toUpper(name, layout_.codePage()), name);
        }
    }
    std::vector<std::string> list;
    for (auto& [folded, name] : found)
        list.push_back(name);
    return list;
}

long Registry::refresh(Hive& hive)
{
    // On failure the hive's reason is kept in problem_ for callers that report it.
    const long result = hive.refresh();
    if (result != ERROR_SUCCESS)
        problem_ = hive.problem();
    return result;
}

template <typename EditTrees>
long Registry::change(const std::vector<Hive*>& hives, EditTrees edit, const ValueInFile* inFile)
{
    // The lock is held until return, so reading the files, editing the trees and saving happen
    // with no other writer in between. If the lock cannot be taken, nothing is read or changed.
    io::FileLock lock(lockFile());
    if (!lock.held()) {
        problem_ = "the registry's lock cannot be taken";
        return ERROR_REGISTRY_IO_FAILED;
    }
    // A value edit is first offered to the hive file itself. A result from there, success or
    // failure, ends the call without refreshing or saving any tree; no result falls through to the
    // whole-tree path.
    if (inFile)
        if (auto done = inFile->hive->editValueInFile(inFile->below, inFile->name, inFile->edit)) {
            if (*done == ERROR_REGISTRY_IO_FAILED)
                problem_ = inFile->hive->problem();
            return *done;
        }
    // Refreshing before the edit makes it apply to what the files hold now rather than to an older
    // tree.
    for (Hive* hive : hives)
        if (long result = refresh(*hive); result != ERROR_SUCCESS)
            return result;
    const Edit done = edit();
    // A failed edit, or one that changed nothing, saves no hive.
    if (done.status != ERROR_SUCCESS || !done.changed)
        return done.status;
    // A hive that cannot be written stays as it was; the others are written.
    long result = ERROR_SUCCESS;
    // Every hive is saved even after one fails; the first failure's code and reason are the ones
    // reported.
    for (Hive* hive : hives) {
        const long saved = hive->save();
        if (saved != ERROR_SUCCESS && result == ERROR_SUCCESS) {
            result = saved;
            problem_ = hive->problem();
        }
    }
    return result;
}

// On success, node is null exactly when the key lies above the hives; such a key exists only if
// some mount lies below it.
long Registry::loadKey(std::string_view key, KeyNode*& node, Location& where)
{
    node = nullptr;
    if (!locate(key, where))
        return ERROR_FILE_NOT_FOUND;
    if (!where.hive)
        return virtualSubKeys(where.names).empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
    if (long result = refresh(*where.hive); result != ERROR_SUCCESS)
        return result;
    node = findKey(where.hive->root(), where.below);
    return node ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

long Registry::rewriteHive(std::string_view hiveFile)
{
    const int cp = layout_.codePage();
    for (const auto& hive : hives_) {
        // The file name is compared without regard to case in the layout's code page, and the file
        // must exist for the hive to be rewritten.
        if (!text::equalsIgnoreCase(hive->mount().file, hiveFile, cp))
            continue;
        if (!machine_.files().exists(hive->mount().file))
            return ERROR_FILE_NOT_FOUND;
        // An edit that changes nothing but asks for the write: the tree is
        // read afresh and written whole.
        return change({hive.get()}, [] { return Edit{}; });
    }
    return ERROR_FILE_NOT_FOUND;
}

long Registry::openKey(std::string_view key)
{
    KeyNode* node = nullptr;
    Location where;
    return loadKey(key, node, where);
}

long Registry::createKey(std::string_view key)
{
    Location where;
    if (!locate(key, where))
        return ERROR_FILE_NOT_FOUND;
    // Keys above the hives cannot be made: one that already exists is reported as success, any
    // other as ERROR_ACCESS_DENIED.
    if (!where.hive)
        return virtualSubKeys(where.names).empty() ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    // Names are checked before the lock is taken, so a bad name changes nothing.
    for (const std::string& name : where.below)
        if (!isStorableName(name, layout_.codePage()))
            return ERROR_INVALID_PARAMETER;
    return change({where.hive}, [&] {
        bool created = false;
        // makeKey makes each missing key along below. If all of them existed, created stays false
        // and change() saves nothing.
        makeKey(where.hive->root(), where.below, &created);
        return Edit{ERROR_SUCCESS, created};
    });
}

long Registry::deleteKey(std::string_view key, bool withSubKeys)
{
    Location where;
    if (!locate(key, where))
        return ERROR_FILE_NOT_FOUND;
    // A hive's own key or a key above the hives is never deleted: ERROR_ACCESS_DENIED when it
    // exists, ERROR_FILE_NOT_FOUND when it does not.
    if (!where.hive || where.below.empty())
        return openKey(key) == ERROR_SUCCESS ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    return change({where.hive}, [&] {
        std::vector<std::string> parentNames(where.below.begin(), where.below.end() - 1);
        KeyNode* parent = findKey(where.hive->root(), parentNames);
        KeyNode* node = parent ? parent->child(where.below.back()) : nullptr;
        if (!node)
            return Edit{ERROR_FILE_NOT_FOUND, false};
        // Sub-keys block the delete unless withSubKeys is set.
        if (node->childCount() > 0 && !withSubKeys)
            return Edit{ERROR_ACCESS_DENIED, false};
        parent->removeChild(where.below.back());
        return Edit{};
    });
}

long Registry::queryValue(std::string_view key, std::string_view name, RegValue* value)
{
    KeyNode* node = nullptr;
    Location where;
    if (long result = loadKey(key, node, where); result != ERROR_SUCCESS)
        return result;
    // A key above the hives holds no values, so the query gives ERROR_FILE_NOT_FOUND. value may be
    // null to test for existence only.
    const StoredValue* found = node ? node->value(name) : nullptr;
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    if (value)
        *value = found->toValue();
    return ERROR_SUCCESS;
}

long Registry::setValue(std::string_view key, std::string_view name, std::uint32_t type, std::string_view data)
{
    if (!isStorableName(name, layout_.codePage()))
        return ERROR_INVALID_PARAMETER;
    Location where;
    if (!locate(key, where))
        return ERROR_FILE_NOT_FOUND;
    // A key above the hives cannot hold values: ERROR_ACCESS_DENIED if it exists,
    // ERROR_FILE_NOT_FOUND if not.
    if (!where.hive)
        return virtualSubKeys(where.names).empty() ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    return changeValue(where, name, [&](KeyNode& node, bool& changed) {
        // On the tree path every set counts as a change, even of equal data, so the hive is saved.
        node.setValue(name, type, data);
        changed = true;
        return ERROR_SUCCESS;
    });
}

long Registry::deleteValue(std::string_view key, std::string_view name)
{
    Location where;
    if (!locate(key, where))
        return ERROR_FILE_NOT_FOUND;
    if (!where.hive)
        return ERROR_FILE_NOT_FOUND;
    return changeValue(where, name, [&](KeyNode& node, bool& changed) {
        // Removing a value that is not there gives ERROR_FILE_NOT_FOUND, and with changed false
        // nothing is saved.
        changed = node.removeValue(name);
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

long Registry::changeValue(const Location& where, std::string_view name, const KeyEdit& edit)
{
    // The value's own lines are enough when the hive file is the one last
    // written here; else the hive is read whole.
    const ValueInFile inFile{where.hive, where.below, name, edit};
    // The same KeyEdit serves both paths: editValueInFile gets it through inFile, and the lambda
    // applies it to the refreshed tree when the file gives no answer.
    return change(
        {where.hive},
        [&] {
            KeyNode* node = findKey(where.hive->root(), where.below);
            if (!node)
                return Edit{ERROR_FILE_NOT_FOUND, false};
            Edit done;
            done.status = edit(*node, done.changed);
            return done;
        },
        &inFile);
}

long Registry::subKeys(std::string_view key, std::vector<std::string>* names)
{
    KeyNode* node = nullptr;
    Location where;
    if (long result = loadKey(key, node, where); result != ERROR_SUCCESS)
        return result;
    // The list is cleared first. A key above the hives lists the sorted names of the mounts below
    // it; a hive key lists its children in stored order.
    names->clear();
    if (!node) {
        *names = virtualSubKeys(where.names);
        return ERROR_SUCCESS;
    }
    for (const KeyNode* child : node->children())
        names->emplace_back(child->name());
    return ERROR_SUCCESS;
}

long Registry::values(std::string_view key, std::vector<RegValue>* values)
{
    KeyNode* node = nullptr;
    Location where;
    if (long result = loadKey(key, node, where); result != ERROR_SUCCESS)
        return result;
    if (node)
        *values = node->values();
    else
        values->clear();
    return ERROR_SUCCESS;
}

long Registry::subKeyAt(std::string_view key, std::size_t index, std::string* name)
{
    KeyNode* node = nullptr;
    Location where;
    if (long result = loadKey(key, node, where); result != ERROR_SUCCESS)
        return result;
    if (!node) {
        const std::vector<std::string> names = virtualSubKeys(where.names);
        // An index past the end gives ERROR_NO_MORE_ITEMS. The virtual list is rebuilt on each
        // call, so indices follow its sorted order.
        if (index >= names.size())
            return ERROR_NO_MORE_ITEMS;
        *name = names[index];
        return ERROR_SUCCESS;
    }
    const auto children = node->children();
    if (index >= children.size())
        return ERROR_NO_MORE_ITEMS;
    name->assign(children[index]->name());
    return ERROR_SUCCESS;
}

long Registry::valueAt(std::string_view key, std::size_t index, RegValue* value)
{
    KeyNode* node = nullptr;
    Location where;
    if (long result = loadKey(key, node, where); result != ERROR_SUCCESS)
        return result;
    // A key above the hives has no values, so the enumeration ends at once for any index.
    if (!node || index >= node->valueCount())
        return ERROR_NO_MORE_ITEMS;
    *value = node->storedValues()[index]->toValue();
    return ERROR_SUCCESS;
}

long Registry::storedNames(const Location& where, std::vector<std::string>& names)
{
    // Above and at a hive's key the names are spelled as the layout has them;
    // below it as the keys were created.
    names.clear();
    const std::vector<std::string>* spelled = where.hive ? &where.hive->mount().key : nullptr;
    // Above the hives, a mount key that extends names supplies their spelling, the last such in
    // hive order. If none does, the key does not exist.
    if (!where.hive) {
        for (const auto& hive : hives_)
            if (reg::startsWith(hive->mount().key, where.names, layout_.codePage()))
                spelled = &hive->mount().key;
        if (!spelled)
            return ERROR_FILE_NOT_FOUND;
        names.assign(spelled->begin(), spelled->begin() + static_cast<std::ptrdiff_t>(where.names.size()));
        return ERROR_SUCCESS;
    }
    names = *spelled;
    KeyNode* node = &where.hive->root();
    // Each node's stored name replaces the caller's spelling below the mount.
    for (const std::string& name : where.below) {
        node = node->child(name);
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        names.emplace_back(node->name());
    }
    return ERROR_SUCCESS;
}

// A key above the hives gets its key line and a blank line, with no values. A child that is
// exactly a hive's mount key is refreshed and written with its whole tree. Any other child lies
// above deeper mounts and is recursed into.
long Registry::exportVirtual(const std::vector<std::string>& names, const std::string& shown, std::string& out)
{
    out += "[" + shown + "]\r\n\r\n";
    for (const std::string& child : virtualSubKeys(names)) {
        std::vector<std::string> childNames = names;
        childNames.push_back(child);
        const std::string childShown = shown + "\\" + child;
        auto hive = std::find_if(hives_.begin(), hives_.end(), [&](const auto& h) {
            return h->mount().key.size() == childNames.size() &&
                   reg::startsWith(childNames, h->mount().key, layout_.codePage());
        });
        if (hive == hives_.end()) {
            if (long result = exportVirtual(childNames, childShown, out); result != ERROR_SUCCESS)
                return result;
            continue;
        }
        if (long result = refresh(**hive); result != ERROR_SUCCESS)
            return result;
        reg::appendKeyTree((*hive)->root(), childShown, layout_.codePage(), out);
    }
    return ERROR_SUCCESS;
}

long Registry::exportKey(std::string_view key, std::string* text)
{
    KeyNode* node = nullptr;
    Location where;
    if (long result = loadKey(key, node, where); result != ERROR_SUCCESS)
        return result;
    std::vector<std::string> stored;
    if (long result = storedNames(where, stored); result != ERROR_SUCCESS)
        return result;
    // The root as the caller named it, then the names below it as stored.
    std::vector<std::string> shownNames{where.root};
    // stored spells the full canonical path, and its last namesGiven entries are the names the
    // caller wrote below the root. With stored {A, B, C} and namesGiven 2, the path shown is the
    // caller's root, then B, then C.
    shownNames.insert(shownNames.end(), stored.end() - static_cast<std::ptrdiff_t>(where.namesGiven), stored.end());
    const std::string shown = reg::joinKeyPath(shownNames);
    // The text is built locally and moved out only on success, so a failure leaves *text as it
    // was.
    std::string out = reg::regTextHeader();
    // node is null for a key above the hives. That case goes to exportVirtual, which reads each
    // hive below it along the way.
    if (node)
        reg::appendKeyTree(*node, shown, layout_.codePage(), out);
    else if (long result = exportVirtual(where.names, shown, out); result != ERROR_SUCCESS)
        return result;
    *text = std::move(out);
    return ERROR_SUCCESS;
}

long Registry::importText(std::string_view text, std::string* problem)
{
    auto say = [&](int line, const std::string& why) {
        if (problem)
            *problem = "line " + std::to_string(line) + ": " + why;
    };
    // A parse error is reported with its line before any key is looked up, and nothing changes.
    reg::RegParseResult parsed = reg::parseRegText(text, layout_.codePage());
    if (!parsed.ok()) {
        say(parsed.errorLine, parsed.error);
        return ERROR_INVALID_PARAMETER;
    }
    // Where each edit goes, checked for the whole text before any change.
    struct Step {
        const reg::RegEdit* edit;
        Hive* hive; // null: a value edit after a key that no hive holds is refused before this
        std::vector<std::string> below;
    };
    std::vector<Step> steps;
    std::set<Hive*> touched;
    Hive* currentHive = nullptr;
    std::vector<std::string> currentKey;
    // The loop remembers the hive and path of the last key line, binding each value edit to the
    // key above it. Any refusal returns before change() runs, so no hive is touched.
    for (const reg::RegEdit& edit : parsed.edits) {
        const bool keyEdit = edit.kind == reg::RegEdit::Kind::OpenKey || edit.kind == reg::RegEdit::Kind::DeleteKey;
        if (keyEdit) {
            Location where;
            if (!locate(edit.key, where)) {
                say(edit.line, "no registry root in " + edit.key);
                return ERROR_INVALID_PARAMETER;
            }
            for (const std::string& name : where.below)
                if (!isStorableName(name, layout_.codePage())) {
                    say(edit.line, "the key name cannot be stored: " + edit.key);
                    return ERROR_INVALID_PARAMETER;
                }
            // Deleting a hive's own key (below empty) is not a hive edit. It is refused next, as
            // is any key line outside the hives except opening a key that lies above some mount.
            const bool inHive = where.hive && !(edit.kind == reg::RegEdit::Kind::DeleteKey && where.below.empty());
            if (!inHive && !(edit.kind == reg::RegEdit::Kind::OpenKey && !virtualSubKeys(where.names).empty())) {
                say(edit.line, "no hive holds " + edit.key);
                return ERROR_ACCESS_DENIED;
            }
            // After a key above the hives, currentHive is null, so values that follow it are
            // refused.
            currentHive = inHive ? where.hive : nullptr;
            currentKey = where.below;
            if (currentHive)
                touched.insert(currentHive);
            steps.push_back({&edit, currentHive, currentKey});
            continue;
        }
        // A value before any key line, or under a key above the hives, has no hive to go into.
        if (!currentHive) {
            say(edit.line, "values cannot be set here; no hive holds this key");
            return ERROR_ACCESS_DENIED;
        }
        if (!isStorableName(edit.value.name, layout_.codePage())) {
            say(edit.line, "the value name cannot be stored");
            return ERROR_INVALID_PARAMETER;
        }
        steps.push_back({&edit, currentHive, currentKey});
    }

    // Only the hives named by some key line are refreshed and saved, in the set's pointer order;
    // the default Edit asks for the save.
    const long result = change(std::vector<Hive*>(touched.begin(), touched.end()), [&] {
        KeyNode* current = nullptr;
        for (const Step& step : steps) {
            switch (step.edit->kind) {
            case reg::RegEdit::Kind::OpenKey:
                // makeKey also makes missing parents, matching the reader's rule that a key line
                // implies every key above it.
                current = step.hive ? &makeKey(step.hive->root(), step.below) : nullptr;
                break;
            // Clearing current makes value lines after a "[-KEY]" line pass planning (currentHive
            // is set) but be ignored here. Deleting a key that is not there does nothing.
            case reg::RegEdit::Kind::DeleteKey: {
                current = nullptr;
                std::vector<std::string> parentNames(step.below.begin(), step.below.end() - 1);
                if (KeyNode* parent = findKey(step.hive->root(), parentNames))
                    parent->removeChild(step.below.back());
                break;
            }
            case reg::RegEdit::Kind::SetValue:
                if (current)
                    current->setValue(step.edit->value.name, step.edit->value.type, step.edit->value.data);
                break;
            case reg::RegEdit::Kind::DeleteValue:
                if (current)
                    current->removeValue(step.edit->value.name);
                break;
            }
        }
        return Edit{};
    });
    // problem_ holds the reason from the failing lock, refresh or save.
    if (result != ERROR_SUCCESS && problem)
        *problem = problem_;
    return result;
}

} // namespace winsim
