#include "platform/MachineFonts.h"

#include "winsim/api/System.h"

#include <QFontDatabase>
#include <QString>

#include <algorithm>
#include <filesystem>

namespace kivora {
namespace {

constexpr unsigned kJapaneseCodePage = 932;

// On Windows the Western UI face is installed with the system. On a Linux
// host the Wine font package carries faces with its metrics ("MS Sans
// Serif", and "Tahoma", which was drawn to its widths); they are not in the
// host's font list, so the program adds them for itself, once.
void addPeriodFaces()
{
    static const bool added = [] {
        for (const char* file : {"/usr/share/wine/fonts/ms_sans_serif.ttf", "/usr/share/wine/fonts/tahoma.ttf"}) {
            std::error_code ec;
            if (std::filesystem::exists(file, ec))
                QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
        return true;
    }();
    (void)added;
}

QStringList families(FontFace face, bool japanese)
{
    if (japanese) {
        switch (face) {
        case FontFace::Ui:
            return {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans")};
        case FontFace::Proportional:
            return {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("DejaVu Sans")};
        case FontFace::Fixed:
            return {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("DejaVu Sans Mono")};
        }
    }
    if (face == FontFace::Fixed)
        return {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    // Japanese text on a Western machine still finds a face that has it.
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
            QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")};
}

} // namespace

bool MachineWritesJapanese() { return winapi::GetACP() == kJapaneseCodePage; }

QFont MachineFont(FontFace face, double points)
{
    addPeriodFaces();
    QFont font;
    font.setFamilies(families(face, MachineWritesJapanese()));
    font.setPointSizeF(points);
    return font;
}

QFont WindowFont() { return MachineFont(FontFace::Ui, MachineWritesJapanese() ? 9 : 8); }

QStringList ScalableFamilies(FontFace face, const QString& text)
{
    addPeriodFaces();
    const bool western = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    QStringList candidates = families(face, MachineWritesJapanese() && !western);
    if (western && MachineWritesJapanese())
        candidates += families(face, true);
    QStringList scalable;
    for (const QString& family : candidates) {
        if (QFontDatabase::hasFamily(family) && QFontDatabase::isSmoothlyScalable(family))
            scalable << family;
    }
    return scalable;
}

} // namespace kivora
