#pragma once
// The fonts the windows draw with, chosen by the machine's code page. On a
// Japanese machine (code page 932) they are the Japanese faces the windows
// were designed with, whose backslash is a yen sign, as Japanese Windows
// draws it. Elsewhere they are the Western faces of the same period, so
// that a backslash stays a backslash. A face that is not installed gives
// way to the next of its list (in the end to a font of the host).
#include <QFont>
#include <QStringList>

namespace kivora {

enum class FontFace {
    Ui,           // the system's UI face: "MS UI Gothic" / "MS Sans Serif"
    Proportional, // "ＭＳ Ｐゴシック" / the Western UI face
    Fixed,        // "ＭＳ ゴシック" / "Courier New"
};

// True when the machine's code page writes Japanese.
bool MachineWritesJapanese();

// The face at a size, for the machine.
QFont MachineFont(FontFace face, double points);

// The windows' own font: the UI face at the size the machine's Windows
// gives its dialogs (9 points in Japanese, 8 points elsewhere).
QFont WindowFont();

// Faces of the machine that draw at any size, for `text` that must be made
// smaller to fit: those of MachineFont(face); for text of Western letters
// only, the Western faces first, whose letters are narrower than those of
// the Japanese faces.
QStringList ScalableFamilies(FontFace face, const QString& text);

} // namespace kivora
