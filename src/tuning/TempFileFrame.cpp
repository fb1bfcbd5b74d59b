/*
 * Builds the temporary-file tab's widgets once, in the constructor. load shows the folder Windows
 * reports and whether a deletion runs at start. Clicking the path field opens a folder browser. OK
 * runs Tmpfile, which normalises the folder, lets RefuseTempFolder turn it down, asks before a new
 * deletion, writes the setting, and then sets the check box from what the start-up files now hold.
 */
#include "tuning/TempFileFrame.h"

#include "dialogs/HmsgModule.h"
#include "dialogs/StandardDialogs.h"
#include "forms/FormKit.h"
#include "platform/AppInfo.h"
#include "platform/CodePageText.h"
#include "platform/QtText.h"
#include "platform/WindowsPath.h"
#include "tuning/TempFolderSetting.h"
#include "winsim/api/System.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <array>
#include <cstring>

namespace kivora::tuning {
namespace {

std::string tempPath()
{
    std::array<char, 1024> buffer{};
    winapi::GetTempPathA(static_cast<winapi::DWORD>(buffer.size()), buffer.data());
    // The buffer starts zeroed and strnlen stops at its end, so the string never runs past the
    // 1024 bytes, whatever the call wrote.
    return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
}

} // namespace

TempFileFrame::TempFileFrame(QWidget* window, std::string backupRoot)
    : TuningFrame(window, 2, QStringLiteral("tmpo file")), backupRoot_(std::move(backupRoot))
{
    tflabel = forms::AddLabel(this, u"tflabel", QStringLiteral("Label1"), {120, 300, 4200, 255});
    Temppath = forms::Add<QLineEdit>(this, u"Temppath", {120, 600, 4290, 315});
    // A line edit has no click signal, so eventFilter turns a left-button release on it into
    // Temppath_Click.
    Temppath->installEventFilter(this);
    ctemp =
        forms::Add<QCheckBox>(this, u"ctemp", {120, 1050, 4200, 300}, QStringLiteral("delete Tempfile when boot up"));
    tfok = forms::Add<QPushButton>(this, u"tfok", {3360, 1560, 1035, 375}, QStringLiteral("OK"));
    connect(tfok, &QPushButton::clicked, this, &TempFileFrame::Tmpfile);
}

// The box shows what the start-up files hold, so that pressing OK again to
// change only the folder keeps the deletion as it is.
void TempFileFrame::load()
{
    Temppath->setText(ToQt(tempPath()));
    ctemp->setChecked(DeletionInEffect().has_value());
}

void TempFileFrame::Temppath_Click()
{
    const auto folder =
        Dialogs().BrowseForFolder(window(), QStringLiteral("Select BuckUp Directory"), BIF_RETURNONLYFSDIRS);
    if (folder)
        Temppath->setText(ToQt(*folder));
}

void TempFileFrame::tell(const QString& text)
{
    // The program's message box, owned by the main window with its caption.
    QWidget* mainWindow = window()->parentWidget() ? window()->parentWidget() : window();
    ShowAskBox(mainWindow, text, QString(), QStringLiteral("OK"), QString());
}

void TempFileFrame::Tmpfile()
{
    // "." and ".." are resolved, so that the batch lines name the folder
    // that was checked.
    const std::string folder = WithoutTrailingBackslash(ResolveDots(FromQt(Temppath->text().trimmed())));
    if (const auto refusal = RefuseTempFolder(folder, backupRoot_)) {
        tell(*refusal);
        return;
    }
    const bool deleteAtStart = ctemp->isChecked();
    // Turning the deletion on (or onto another folder) is asked once.
    const auto inEffect = DeletionInEffect();
    // The question is asked only when deletion is wanted and the line in effect differs from the
    // one this folder would get. An unchecked box, or the same folder again, is written without
    // asking.
    if (deleteAtStart && !(inEffect && EqualsIgnoringCase(*inEffect, DeletionLine(folder), AppCodePage()))) {
        const QString question = QStringLiteral("Everything in %1 will be deleted at every start of the computer.\n"
                                                "Delete it at every start?")
                                     .arg(ToQt(folder));
        if (Dialogs().MessageBox(window(), question, window()->windowTitle(), MB_YESNO) != IDYES)
            return;
    }
    const QString failure = WriteTempFolderSetting(folder, deleteAtStart);
    if (!failure.isEmpty())
        tell(failure);
    // The box is read back rather than copied from deleteAtStart, so after a failed write it still
    // shows what actually runs.
    ctemp->setChecked(DeletionInEffect().has_value());
}

bool TempFileFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Temppath && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Temppath->isEnabled()) {
        Temppath_Click();
        // Returning false lets the line edit still receive the release as usual.
        return false;
    }
    return TuningFrame::eventFilter(watched, event);
}

} // namespace kivora::tuning
