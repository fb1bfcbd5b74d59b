/*
 * Shows and edits the two file cache limits in SYSTEM.INI through two text fields that keep only
 * digits. The constructor builds the labels, the fields and the OK button, and ties OK to
 * Diskcache(true). Diskcache(false) fills the fields from the file. Diskcache(true) checks the
 * pair and writes back each field that is not empty; since the check comes before the SYSTEM.INI
 * scope is opened, a refused save never touches the file.
 */
#include "tuning/DiskCacheFrame.h"

#include "dialogs/StandardDialogs.h"
#include "forms/FormKit.h"
#include "platform/IniFileScope.h"
#include "platform/QtText.h"
#include "platform/syspara.h"
#include "tuning/NumberField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kivora::tuning {
namespace {

// Every change leaves only the leading digits in the field.
void keepDigitsOnly(QLineEdit* field)
{
    // Setting the trimmed text raises textChanged once more, but then digits equals text and the
    // handler stops. For example, "12kb" becomes "12", " 34" becomes "34" and "k5" becomes "".
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        const QString digits = LeadingDigits(text);
        if (digits != text)
            field->setText(digits);
    });
}

std::string fieldText(const QLineEdit* field) { return FromQt(field->text()); }

} // namespace

DiskCacheFrame::DiskCacheFrame(QWidget* window) : TuningFrame(window, 0, QStringLiteral("disk cache"))
{
    dclabel[0] = forms::AddLabel(this, u"dclabel(0)", QStringLiteral("Max file cache( kbyte )  Need 4096 up"),
                                 {120, 300, 4200, 255});
    maxf = forms::Add<QLineEdit>(this, u"maxf", {120, 570, 1455, 315});
    dclabel[1] = forms::AddLabel(this, u"dclabel(1)", QStringLiteral("Min file cache( kbyte )"), {120, 960, 4200, 255});
    minf = forms::Add<QLineEdit>(this, u"minf", {120, 1230, 1455, 315});
    dclabel[2] = forms::AddLabel(this, u"dclabel(2)", QStringLiteral("Need restart Windows"), {120, 1680, 2400, 255});
    dcok = forms::Add<QPushButton>(this, u"dcok", {3360, 1560, 1035, 375}, QStringLiteral("OK"));
    keepDigitsOnly(maxf);
    keepDigitsOnly(minf);
    connect(dcok, &QPushButton::clicked, this, [this] { Diskcache(true); });
}

void DiskCacheFrame::Diskcache(bool save)
{
    // The two values are compared only when both fields hold digits; with one field empty the
    // other is written alone. Example: a maximum of 4096 with a minimum of 8192 is refused.
    if (save && !maxf->text().isEmpty() && !minf->text().isEmpty() &&
        minf->text().toDouble() > maxf->text().toDouble()) {
        Dialogs().MessageBox(this, QStringLiteral("The minimum file cache is above the maximum.\nNothing was written."),
                             window()->windowTitle(), MB_OK);
        return;
    }
    // This object is kept alive until return, across every ReadIni and WriteIni call below, which
    // name no file themselves.
    const IniFileScope systemIni(GetWindowsDir() + "\\system.ini");
    if (!save) {
        const std::string maximum = ReadIni("vcache", "Maxfilecache");
        const std::string minimum = ReadIni("vcache", "Minfilecache");
        maxf->setText(maximum == kNoEntry ? QString() : ToQt(maximum));
        minf->setText(minimum == kNoEntry ? QString() : ToQt(minimum));
        return;
    }
    if (!maxf->text().isEmpty())
        WriteIni("vcache", "Maxfilecache", fieldText(maxf));
    if (!minf->text().isEmpty())
        WriteIni("vcache", "Minfilecache", fieldText(minf));
}

} // namespace kivora::tuning
