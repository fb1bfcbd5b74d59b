// The file-system tab: the templates under FS Templates, the current one
// in the key's default value.
#include "app/tuning/TuningFixture.h"
#include "tuning/FsTemplateFrame.h"
#include "winsim/api/Registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kivora {
namespace {

using tuning::kFsTemplatesKey;
constexpr auto kHklm = winapi::HKEY_LOCAL_MACHINE;

std::string templateKey(const char* name) { return std::string(kFsTemplatesKey) + "\\" + name; }

QStringList listed(const QComboBox* box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

class FsTemplateTest : public testing::TuningFixture {
protected:
    tuning::FsTemplateFrame& frame() { return *openOnTab(1).fileSystem; }
    void choose(tuning::FsTemplateFrame& fs, int index)
    {
        fs.tpname->setCurrentIndex(index);
        emit fs.tpname->activated(index);
    }
};

TEST_F(FsTemplateTest, CurrentTemplateFirstThenEveryTemplate)
{
    tuning::FsTemplateFrame& fs = frame();
    EXPECT_EQ(listed(fs.tpname), (QStringList{QStringLiteral("Desktop"), QStringLiteral("Desktop"),
                                              QStringLiteral("Mobile"), QStringLiteral("Server")}));
    EXPECT_EQ(fs.Namecache->text(), QStringLiteral("677"));
    EXPECT_EQ(fs.Pathcache->text(), QStringLiteral("32"));
    choose(fs, 3);
    EXPECT_EQ(fs.Namecache->text(), QStringLiteral("2729"));
    EXPECT_EQ(fs.Pathcache->text(), QStringLiteral("64"));
}

TEST_F(FsTemplateTest, ChosenTemplateIsSavedAndBecomesTheCurrentOne)
{
    tuning::FsTemplateFrame& fs = frame();
    choose(fs, 2); // Mobile
    fs.Namecache->setText(QStringLiteral("64 bytes"));
    fs.fsok->click();
    EXPECT_EQ(RegGetString(kHklm, kFsTemplatesKey, ""), "Mobile");
    // Both numbers go back as 4 bytes under type code 5, the untouched one too.
    EXPECT_EQ(RegGetType(kHklm, templateKey("Mobile"), "NameCache"), "5");
    EXPECT_EQ(RegGetDword(kHklm, templateKey("Mobile"), "NameCache"), "64");
    EXPECT_EQ(RegGetType(kHklm, templateKey("Mobile"), "PathCache"), "5");
    EXPECT_EQ(RegGetDword(kHklm, templateKey("Mobile"), "PathCache"), "16");
    // Another template only changes the current name.
    choose(fs, 3);
    fs.fsok->click();
    EXPECT_EQ(RegGetString(kHklm, kFsTemplatesKey, ""), "Server");
    EXPECT_EQ(RegGetDword(kHklm, templateKey("Server"), "NameCache"), "2729");
    close();
    EXPECT_EQ(frame().tpname->itemText(0), QStringLiteral("Server"));
}

// Without a current template the list holds only the templates, and OK
// never stores "err"; values that are missing are not written as 0.
TEST_F(FsTemplateTest, MissingValuesAreNeitherShownNorWritten)
{
    machine();
    RegDeleteValue(kHklm, kFsTemplatesKey, "");
    RegDeleteValue(kHklm, templateKey("Mobile"), "NameCache");
    tuning::FsTemplateFrame& fs = frame();
    EXPECT_EQ(listed(fs.tpname),
              (QStringList{QStringLiteral("Desktop"), QStringLiteral("Mobile"), QStringLiteral("Server")}));
    choose(fs, 1);
    EXPECT_EQ(fs.Namecache->text(), QString());
    EXPECT_EQ(fs.Pathcache->text(), QStringLiteral("16"));
    fs.fsok->click();
    EXPECT_EQ(RegGetString(kHklm, kFsTemplatesKey, ""), "Mobile");
    EXPECT_EQ(RegGetType(kHklm, templateKey("Mobile"), "NameCache"), "0"); // still missing
}

TEST_F(FsTemplateTest, RefusedSaves)
{
    struct Case {
        const char* what;
        const char* nameCache;
        bool deleteTemplate;
    };
    const Case cases[] = {
        {"template gone", "32", true},
        {"not a number", "many", false},
        {"too large", "99999999999", false},
        {"negative", "-1", false},
    };
    for (const Case& c : cases) {
        machine_.reset();
        machine();
        tuning::FsTemplateFrame& fs = frame();
        choose(fs, 2);        // Mobile
        if (c.deleteTemplate) // after the list was read
            winapi::RegDeleteKeyA(kHklm, templateKey("Mobile").c_str());
        fs.Namecache->setText(QString::fromLatin1(c.nameCache));
        fs.fsok->click();
        EXPECT_EQ(dialogs_.messages.size(), 1u) << c.what;
        dialogs_.messages.clear();
        // Nothing written: not the current name, not the numbers.
        EXPECT_NE(RegGetString(kHklm, kFsTemplatesKey, ""), "Mobile") << c.what;
        if (!c.deleteTemplate) {
            EXPECT_EQ(RegGetType(kHklm, templateKey("Mobile"), "NameCache"), "3") << c.what;
        }
        window_.reset();
    }
}

} // namespace
} // namespace kivora
