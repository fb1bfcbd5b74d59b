// The disk cache tab: SYSTEM.INI [vcache] Maxfilecache and Minfilecache.
#include "app/tuning/TuningFixture.h"
#include "platform/IniFileScope.h"
#include "tuning/DiskCacheFrame.h"

#include <QLineEdit>
#include <QPushButton>

namespace kivora {
namespace {

class DiskCacheTest : public testing::TuningFixture {
protected:
    std::string vcache(const char* key)
    {
        const IniFileScope systemIni("C:\\WINDOWS\\SYSTEM.INI");
        return ReadIni("vcache", key);
    }
};

TEST_F(DiskCacheTest, OkWritesBothKeysAndTheNextOpeningShowsThem)
{
    tunix& window = open();
    tuning::DiskCacheFrame& frame = *window.diskCache;
    // The [vcache] section a new machine has is empty: empty fields.
    EXPECT_EQ(frame.maxf->text(), QString());
    EXPECT_EQ(frame.minf->text(), QString());
    frame.maxf->setText(QStringLiteral("8192"));
    frame.minf->setText(QStringLiteral("2048"));
    frame.dcok->click();
    EXPECT_EQ(vcache("Maxfilecache"), "8192");
    EXPECT_EQ(vcache("Minfilecache"), "2048");
    // The settings file is the current INI file again.
    EXPECT_EQ(CurrentIniFile(), "C:\\KIVORA\\Kivora.ini");
    close();
    tunix& again = open();
    EXPECT_EQ(again.diskCache->maxf->text(), QStringLiteral("8192"));
    EXPECT_EQ(again.diskCache->minf->text(), QStringLiteral("2048"));
}

// One OK on a machine without the keys must not write a cache of 0.
TEST_F(DiskCacheTest, EmptyFieldsWriteNothing)
{
    machine();
    const std::string before = hostText("WINDOWS/SYSTEM.INI");
    tunix& window = open();
    window.diskCache->dcok->click();
    EXPECT_EQ(hostText("WINDOWS/SYSTEM.INI"), before);
    window.diskCache->minf->setText(QStringLiteral("1024"));
    window.diskCache->dcok->click();
    EXPECT_EQ(vcache("Maxfilecache"), "no ent");
    EXPECT_EQ(vcache("Minfilecache"), "1024");
}

TEST_F(DiskCacheTest, FieldsKeepOnlyTheirLeadingDigits)
{
    tunix& window = open();
    QLineEdit* field = window.diskCache->maxf;
    const std::pair<const char*, const char*> cases[] = {
        {"abc", ""}, {"12ab", "12"}, {"  34", "34"}, {"4096", "4096"}, {"-5", ""}, {"7.5", "7"},
    };
    for (const auto& [typed, kept] : cases) {
        field->setText(QString::fromLatin1(typed)); // as pasted in
        EXPECT_EQ(field->text(), QString::fromLatin1(kept)) << typed;
    }
}

TEST_F(DiskCacheTest, MinimumAboveMaximumIsRefused)
{
    machine();
    const std::string before = hostText("WINDOWS/SYSTEM.INI");
    tunix& window = open();
    window.diskCache->maxf->setText(QStringLiteral("2048"));
    window.diskCache->minf->setText(QStringLiteral("8192"));
    window.diskCache->dcok->click();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(hostText("WINDOWS/SYSTEM.INI"), before);
}

} // namespace
} // namespace kivora
