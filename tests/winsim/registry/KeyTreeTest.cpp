// The key tree in memory: values keep the order they were made in and sub-keys
// come out in name order, names are matched by the registry's case rule of
// the code page, and reading a hive looks each name up through the index,
// not by comparing it with every name before it.
#include "winsim/registry/RegistryFixture.h"
#include "winsim/api/Win32Types.h"
#include "winsim/registry/Hive.h"
#include "winsim/registry/KeyNode.h"
#include "winsim/registry/KeyPath.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace winsim::reg {
namespace {

using namespace winapi;
using winsim::testing::le32;
using winsim::testing::sz;

// Names that tell the rules apart: ASCII in mixed case; in code page 932
// double-byte characters whose second byte is a backslash (表 95 5C, ソ 83 5C)
// or a lower-case letter (83 61), which is never folded; and a lead byte at
// the end of a name, which is a character of its own.
const std::vector<std::string> kNameStems = {
    "Path",
    "path",
    "PATH",
    "ThreadingModel",
    "threadingmodel",
    "a",
    "A",
    "",
    "x1",
    "X1",
    "\x95\x5C",
    "\x95\x5C"
    "a",
    "\x95\x5C"
    "A",
    "\x83\x5C\x83\x61",
    "\x83\x5C\x83\x41",
    "\x83\x61",
    "\x83\x41",
    "z\x95",
    "Z\x95",
    "C:\\WINDOWS\\SYSTEM\\OLE32.DLL",
    "c:\\windows\\system\\ole32.dll",
};

std::string randomName(std::mt19937& rng)
{
    std::string name = kNameStems[rng() % kNameStems.size()];
    // A number makes most names distinct, so that lists grow past where the index starts.
    if (rng() % 4 != 0)
        name += (rng() % 2 ? "n" : "N") + std::to_string(rng() % 40);
    return name;
}

// What the tree must do, written the plain way: values in a list searched
// from the front, sub-keys in a map by upper-cased name.
struct ModelKey {
    std::vector<RegValue> values;
    std::map<std::string, std::string> children; // upper-cased name -> name as created

    std::vector<RegValue>::iterator find(std::string_view name, int codePage)
    {
        return std::find_if(values.begin(), values.end(),
                            [&](const RegValue& v) { return sameName(v.name, name, codePage); });
    }
};

std::vector<std::string> childNames(const KeyNode& key)
{
    std::vector<std::string> names;
    for (const KeyNode* child : key.children())
        names.emplace_back(child->name());
    return names;
}

TEST(KeyTreeTest, ValuesAndSubKeysBehaveAsAPlainListAndMapWould)
{
    for (int codePage : {932, 1252}) {
        SCOPED_TRACE(codePage);
        std::mt19937 rng(static_cast<unsigned>(codePage));
        KeyTree tree("Top", codePage);
        KeyNode& key = tree.root();
        ModelKey model;
        for (int step = 0; step < 6000; ++step) {
            const std::string name = randomName(rng);
            switch (rng() % 6) {
            case 0:
            case 1: {
                // Data of changing length, so that some replacements stay in place and some move.
                const std::string data(rng() % 3 * 4, static_cast<char>('a' + step % 26));
                key.setValue(name, REG_BINARY, data);
                if (auto it = model.find(name, codePage); it != model.values.end())
                    it->data = data;
                else
                    model.values.push_back({name, REG_BINARY, data});
                break;
            }
            case 2:
                EXPECT_EQ(key.removeValue(name), model.find(name, codePage) != model.values.end()) << name;
                if (auto it = model.find(name, codePage); it != model.values.end())
                    model.values.erase(it);
                break;
            case 3:
                key.childOrNew(name);
                model.children.emplace(text::toUpper(name, codePage), name);
                break;
            case 4:
                EXPECT_EQ(key.removeChild(name), model.children.erase(text::toUpper(name, codePage)) > 0) << name;
                break;
            default: {
                const StoredValue* found = key.value(name);
                auto it = model.find(name, codePage);
                ASSERT_EQ(found != nullptr, it != model.values.end()) << name;
                if (found) {
                    EXPECT_EQ(found->toValue(), *it);
                }
                const KeyNode* child = key.child(name);
                auto m = model.children.find(text::toUpper(name, codePage));
                ASSERT_EQ(child != nullptr, m != model.children.end()) << name;
                if (child) {
                    EXPECT_EQ(child->name(), m->second);
                }
            }
            }
            if (step % 500 == 0 || step == 5999) {
                ASSERT_EQ(key.values(), model.values) << "step " << step;
                std::vector<std::string> expected;
                for (const auto& [folded, spelled] : model.children)
                    expected.push_back(spelled);
                ASSERT_EQ(childNames(key), expected) << "step " << step;
            }
        }
        EXPECT_GT(model.values.size(), 40u) << "the lists grew past the point where the index starts";
    }
}

TEST(KeyTreeTest, NameRulesOfEachCodePage)
{
    struct Row {
        int codePage;
        std::string a, b;
        bool same;
    } rows[] = {
        {1252, "Version", "VERSION", true},
        {1252, "Version", "Versions", false},
        {932, "\x95\x5C", "\x95\x5C", true},
        {932,
         "\x95\x5C"
         "a",
         "\x95\x5C"
         "A",
         true},                               // a letter after a double-byte character folds
        {932, "\x83\x61", "\x83\x41", false}, // a second byte that looks like a letter does not
        {1252, "\x83\x61", "\x83\x41", true}, // in 1252 those are two characters each
        {932, "z\x95", "Z\x95", true},        // a lead byte at the end stands alone
        {932, "\x95\x5C\x95\x5C", "\x95\x5C\\\x95\x5C", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.a) + " " + ::testing::PrintToString(r.b) + " " +
                     std::to_string(r.codePage));
        KeyTree tree("Top", r.codePage);
        tree.root().setValue(r.a, REG_DWORD, le32(1));
        tree.root().childOrNew(r.a);
        EXPECT_EQ(tree.root().value(r.b) != nullptr, r.same);
        EXPECT_EQ(tree.root().child(r.b) != nullptr, r.same);
        EXPECT_EQ(compareFoldedNames(r.a, r.b, r.codePage) == 0, r.same);
        if (r.same) {
            EXPECT_EQ(foldedNameHash(r.a, r.codePage), foldedNameHash(r.b, r.codePage));
        }
    }
}

TEST(KeyTreeTest, SubKeysComeOutInTheOrderOfTheirUpperCasedBytes)
{
    for (int codePage : {932, 1252}) {
        std::mt19937 rng(7);
        KeyTree tree("Top", codePage);
        std::map<std::string, std::string> expected; // as the upper-cased names sort
        for (int i = 0; i < 300; ++i) {
            std::string name = randomName(rng);
            tree.root().childOrNew(name);
            expected.emplace(text::toUpper(name, codePage), name);
        }
        std::vector<std::string> names;
        for (const auto& [folded, spelled] : expected)
            names.push_back(spelled);
        EXPECT_EQ(childNames(tree.root()), names) << codePage;
    }
}

// Lists and indexes larger than a block of the tree's memory get blocks of
// their own, a list read in bulk grows where it stands, and one added to
// afterwards moves: every value must still be there, in its place.
TEST(KeyTreeTest, ListsLargerThanABlockKeepEveryValueInItsPlace)
{
    constexpr int kCount = 300000;
    KeyTree tree("Top", 932, std::size_t(4) << 20);
    KeyNode& big = tree.root().childOrNew("Big");
    KeyNode& other = tree.root().childOrNew("Other");
    for (int i = 0; i < kCount; ++i) {
        big.appendLoadedValue("v" + std::to_string(i), REG_DWORD, le32(static_cast<std::uint32_t>(i)));
        if (i % 1000 == 0)
            other.childOrNew("k" + std::to_string(i)); // arrays cut in between
    }
    big.settleValues();
    for (int i = 0; i < 1000; ++i)
        big.setValue("w" + std::to_string(i), REG_SZ, sz("after"));
    big.setValue("V7", REG_SZ, sz("seven"));
    ASSERT_EQ(big.valueCount(), std::size_t(kCount + 1000));
    for (int i : {0, 1, 7, kCount / 2, kCount - 1}) {
        const StoredValue* v = big.storedValues()[static_cast<std::size_t>(i)];
        EXPECT_EQ(v->name(), "v" + std::to_string(i));
        EXPECT_EQ(big.value("V" + std::to_string(i)), v);
    }
    EXPECT_EQ(big.value("v7")->data(), sz("seven"));
    EXPECT_EQ(big.storedValues().back()->name(), "w999");
    EXPECT_EQ(other.childCount(), std::size_t(kCount / 1000));
    EXPECT_LT(tree.namesLookedAt(), 4u * (kCount + 2000));
}

class HiveLoadTest : public ::testing::Test {
protected:
    Facts facts = Facts::forKind("win98", "ja");
    HiveLayout layout = HiveLayout::forMachine(facts);
    const HiveMount& systemDat() const { return layout.hives().front(); }

    std::unique_ptr<KeyTree> load(const std::string& text)
    {
        std::string problem;
        auto tree = Hive::parse(text, layout, systemDat(), &problem);
        EXPECT_TRUE(tree) << problem;
        return tree;
    }
};

// A key of N values, or of N sub-keys in no order, is read looking at a few
// names for each: comparing each with all before it would look at N * N / 2.
TEST_F(HiveLoadTest, AKeyOfManyValuesOrSubKeysIsReadLookingAtEachNameAFewTimes)
{
    constexpr int kCount = 20000;
    std::vector<int> order(kCount);
    for (int i = 0; i < kCount; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));

    std::string values = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\SharedDLLs]\r\n";
    for (int i : order)
        values += "\"C:\\\\WINDOWS\\\\SYSTEM\\\\F" + std::to_string(i) + ".DLL\"=dword:00000001\r\n";
    values += "\"c:\\\\windows\\\\system\\\\f7.dll\"=dword:00000002\r\n"; // the same name again
    std::string keys = "REGEDIT4\r\n\r\n";
    for (int i : order)
        keys += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{" + std::to_string(i) + "}]\r\n";

    auto valueTree = load(values);
    auto keyTree = load(keys);
    ASSERT_TRUE(valueTree && keyTree);
    EXPECT_LT(valueTree->namesLookedAt(), 6u * kCount);
    EXPECT_LT(keyTree->namesLookedAt(), 6u * kCount);

    const KeyNode* dlls = findKey(valueTree->root(), {"SOFTWARE", "SharedDLLs"});
    ASSERT_TRUE(dlls);
    ASSERT_EQ(dlls->valueCount(), std::size_t(kCount));
    for (int at : {0, kCount / 2, kCount - 1})
        EXPECT_EQ(dlls->storedValues()[at]->name(), "C:\\WINDOWS\\SYSTEM\\F" + std::to_string(order[at]) + ".DLL")
            << "in the order of the file";
    const StoredValue* again = dlls->value("C:\\WINDOWS\\SYSTEM\\F7.DLL");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->data(), le32(2)) << "the later line replaces the earlier one";

    const std::uint64_t before = valueTree->namesLookedAt();
    for (int i = 0; i < kCount; i += 10)
        EXPECT_TRUE(dlls->value("c:\\windows\\system\\f" + std::to_string(i) + ".dll"));
    EXPECT_LT(valueTree->namesLookedAt() - before, 6u * kCount / 10) << "lookups go through the index too";

    const KeyNode* clsid = findKey(keyTree->root(), {"software", "CLASSES", "clsid"});
    ASSERT_TRUE(clsid);
    EXPECT_EQ(clsid->childCount(), std::size_t(kCount));
    EXPECT_EQ(clsid->children().front()->name(), "{0}");
    EXPECT_EQ(clsid->children().back()->name(), "{9}") << "'}' comes after the digits";
}

TEST_F(HiveLoadTest, KeyLinesMayUseAliasesGoBackAndDeleteWhatCameBefore)
{
    const std::string text = "REGEDIT4\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"v\"=\"1\"\r\n\r\n"
                             "[HKEY_CLASSES_ROOT\\.reg]\r\n@=\"regfile\"\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\B\\C]\r\n\r\n"
                             "[hkey_local_machine\\software\\a]\r\n\"W\"=\"2\"\r\n\"V\"=\"3\"\r\n\r\n"
                             "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\B]\r\n\"ignored\"=\"x\"\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"w\"=-\r\n";
    auto tree = load(text);
    ASSERT_TRUE(tree);
    const KeyNode* a = findKey(tree->root(), {"SOFTWARE", "A"});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->values(), (std::vector<RegValue>{{"v", REG_SZ, sz("3")}}));
    const KeyNode* reg = findKey(tree->root(), {"SOFTWARE", "Classes", ".reg"});
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->values(), (std::vector<RegValue>{{"", REG_SZ, sz("regfile")}}));
    EXPECT_FALSE(findKey(tree->root(), {"SOFTWARE", "B"}));
    EXPECT_EQ(childNames(*findKey(tree->root(), {"SOFTWARE"})), (std::vector<std::string>{"A", "Classes"}));

    std::string problem;
    EXPECT_FALSE(Hive::parse(text + "\r\n[HKEY_USERS\\.DEFAULT]\r\n", layout, systemDat(), &problem));
    EXPECT_EQ(problem, "line 21: the key HKEY_USERS\\.DEFAULT is not in this hive");
}

} // namespace
} // namespace winsim::reg
