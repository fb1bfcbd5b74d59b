/*
 * The snapshot dialog: it lists the functions of the current function file and saves the chosen
 * one through SaveSnapshot. The constructor makes the default function file current through
 * functionFile_, builds the controls, and fills the list with loadfunc; done and the destructor
 * both call restore on that scope. File > Open replaces the current INI file and reloads the list,
 * but only when the new file has a [main] app entry. O K takes the function name from the selected
 * item's data and the folder and file name from the two boxes, saves, then writes back into the
 * boxes where the snapshot went.
 */
#include "snapshots/SaveSetting.h"

#include "dialogs/HmsgModule.h"
#include "dialogs/StandardDialogs.h"
#include "forms/FormKit.h"
#include "platform/AppInfo.h"
#include "platform/CodePageText.h"
#include "platform/OPshell.h"
#include "platform/QtText.h"
#include "snapshots/FunctionFile.h"
#include "snapshots/SnapshotSave.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace kivora {

namespace {

const QString kCaption = QStringLiteral("SaveSetting");

std::string defaultFunctionFile() { return AppPath() + "\\funcdate.ssd"; }

bool endsWithBackslash(const std::string& text)
{
    // FindLastSeparator skips trail bytes, so a double-byte character ending in the backslash byte
    // does not count: "C:\snap\" is true, "" is false.
    return !text.empty() && FindLastSeparator(text, '\\') == text.size() - 1;
}

// Help opens only documents, never a program the function file names.
bool isDocument(const std::string& path)
{
    const std::size_t dot = FindLastSeparator(path, '.');
    const std::size_t slash = FindLastSeparator(path, '\\');
    // A dot that stands before the last backslash belongs to a folder name: "C:\a.b\readme" has no
    // extension and is refused.
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
        return false;
    // The comparison ignores case: "guide.Html" passes as ".HTML"; ".exe" and every other
    // extension fail.
    const std::string extension = UpperAscii(path.substr(dot));
    return extension == ".HTM" || extension == ".HTML" || extension == ".TXT";
}

} // namespace

SaveSetting::SaveSetting(QWidget* owner, std::string version)
    : QDialog(owner), functionFile_(defaultFunctionFile()), version_(std::move(version))
{
    setObjectName(kCaption);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    buildControls();
    // Load: the function file is current (above); list its functions.
    loadfunc();
    // The folder box starts at the program folder, set after loadfunc, which fills only the list
    // and the file name box.
    sdirctory->setText(ToQt(AppPath()));
}

SaveSetting::~SaveSetting() { functionFile_.restore(); }

void SaveSetting::buildControls()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    fl = forms::AddMenu(menuBar, u"fl", QStringLiteral("File"), 0);
    opn = forms::AddMenuItem(fl, u"opn", QStringLiteral("Open"));
    hp = forms::AddMenu(menuBar, u"hp", QStringLiteral("Help"), 0);
    hlp = forms::AddMenuItem(hp, u"hlp", QStringLiteral("Help"));
    abt = forms::AddMenuItem(hp, u"abt", QStringLiteral("About"));
    const int menuHeight = menuBar->sizeHint().height();
    // Menu and body geometry are given to forms::ToPixels in the form layout's own units and
    // converted to pixels.
    menuBar->setGeometry(0, 0, forms::ToPixels({0, 0, 5925, 0}).width(), menuHeight);

    // The controls stand below the menu bar, laid out as designed.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    const QRect bodyRect = forms::ToPixels({0, 0, 5925, 1095});
    body->setGeometry(0, menuHeight, bodyRect.width(), bodyRect.height());
    // The dialog is exactly the menu bar's height plus the body's, and cannot be resized.
    setFixedSize(bodyRect.width(), menuHeight + bodyRect.height());

    SettingList = forms::Add<QComboBox>(body, u"SettingList", {120, 60, 2535, 315});
    SettingList->setEditable(false);
    SettingList->setToolTip(QStringLiteral("Setting Name"));
    Label1 = forms::AddLabel(body, u"Label1", QStringLiteral("Save as"), {120, 420, 735, 255});
    Sfilename = forms::Add<QLineEdit>(body, u"Sfilename", {840, 390, 1815, 315}, QStringLiteral("Save Filename"));
    Sfilename->setToolTip(QStringLiteral("Save File name"));
    sdirctory = forms::Add<QLineEdit>(body, u"sdirctory", {120, 750, 2535, 315}, QStringLiteral("Save directory"));
    sdirctory->setToolTip(QStringLiteral("Save Directory"));
    // The filter lets any mouse press in the folder box open the folder browser, see eventFilter.
    sdirctory->installEventFilter(this);

    ACTframe = forms::Add<QGroupBox>(body, u"ACTframe", {2760, 0, 1935, 1035}, QStringLiteral("Action"));
    forms::AddRows<QCheckBox>(ACTframe, {
                                            {od, "od", {90, 225, 1800, 255}, "Open Directory"},
                                            {msbp, "msbp", {90, 480, 1800, 255}, "MessegeBeep"},
                                            {sdialog, "sdialog", {90, 735, 1800, 255}, "Show Dialog"},
                                        });
    od->setChecked(true);
    msbp->setChecked(true);
    sdialog->setChecked(false);

    Command1 = forms::Add<QPushButton>(body, u"Command1", {4800, 90, 1005, 375}, QStringLiteral("O K"));
    Command2 = forms::Add<QPushButton>(body, u"Command2", {4800, 570, 1005, 375}, QStringLiteral("Close"));

    connect(SettingList, &QComboBox::currentIndexChanged, this, [this] { SettingList_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // close() on a visible QDialog rejects it, and so ends in done(), where the previous INI file
    // becomes current again.
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(opn, &QAction::triggered, this, [this] { opn_Click(); });
    connect(hlp, &QAction::triggered, this, [this] { hlp_Click(); });
    connect(abt, &QAction::triggered, this, [this] { abt_Click(); });
}

void SaveSetting::done(int result)
{
    // Unload: whatever closes the window makes the previous file current.
    functionFile_.restore();
    QDialog::done(result);
}

bool SaveSetting::eventFilter(QObject* watched, QEvent* event)
{
    // Any click in the folder box, also one that only places the cursor.
    if (watched == sdirctory && event->type() == QEvent::MouseButtonPress) {
        // The base result is returned after the folder browser closes; unless the base filter
        // consumed the press, the box still receives it.
        const bool handled = QDialog::eventFilter(watched, event);
        sdirctory_Click();
        return handled;
    }
    return QDialog::eventFilter(watched, event);
}

QWidget* SaveSetting::mainWindow()
{
    // Climbs parents until one has none; with no owner the result is null.
    QWidget* top = parentWidget();
    while (top && top->parentWidget())
        top = top->parentWidget();
    return top;
}

void SaveSetting::loadfunc()
{
    SettingList->clear();
    // A missing or non-numeric num counts as 0, and so does a negative count; the list then stays
    // empty and only the message is shown.
    const long long count = snapshots::CountOf(ReadIni("Functions", "num"));
    if (count < 1) {
        ShowAskBox(mainWindow(), QStringLiteral("設定ファイルが不正です。\r\n（Funcdate.ssd)"), QString(),
                   QStringLiteral("OK"), QString());
        return;
    }
    // The name's own bytes go with it: it names the function's section.
    for (long long i = 1; i <= count; ++i) {
        const std::string name = ReadIni("Functions", std::to_string(i));
        // The item data keeps the name's code-page bytes, so Command1_Click looks up the section
        // by the exact bytes and not by a text converted back from Qt.
        SettingList->addItem(ToQt(name), QByteArray::fromStdString(name));
    }
    // Selecting the first raises the list's Click, which names the file.
    SettingList->setCurrentIndex(0);
}

void SaveSetting::SettingList_Click()
{
    // After clear() the index is -1 and the file name box keeps its old text. A function named
    // Desktop proposes "Desktop.reg".
    if (SettingList->currentIndex() >= 0)
        Sfilename->setText(SettingList->currentText() + QStringLiteral(".reg"));
}

void SaveSetting::sdirctory_Click()
{
    const auto folder =
        Dialogs().BrowseForFolder(this, QStringLiteral("Select BuckUp Directory"), BIF_RETURNONLYFSDIRS);
    if (folder)
        sdirctory->setText(ToQt(*folder));
}

void SaveSetting::Command1_Click()
{
    if (SettingList->currentIndex() < 0) {
        Dialogs().MessageBox(this, QStringLiteral("No function to save: open a function file first."), kCaption, MB_OK);
        return;
    }
    std::string folder = FromQt(sdirctory->text());
    // Only a missing folder is created, and CreateDirectoryA makes one level; an empty box is not
    // created and becomes the folder "\".
    if (!folder.empty() && !winapi::FileExists(folder))
        winapi::CreateDirectoryA(folder.c_str(), nullptr);
    if (!endsWithBackslash(folder)) {
        // The trailing backslash is required: SnapshotRequest's folder is joined directly with the
        // part-file names, "C:\snap" becoming "C:\snap\".
        folder += "\\";
        sdirctory->setText(ToQt(folder));
    }
    const std::string fileName = FromQt(Sfilename->text());
    std::string target = folder + fileName;
    if (sdialog->isChecked()) {
        // A chosen path replaces only the target. Part files still go into the box's folder under
        // the box's file name. Cancel ends here, before anything is written.
        const auto chosen = askSnapshotFile(folder, fileName);
        if (!chosen)
            return;
        target = *chosen;
    }

    const snapshots::SnapshotResult result =
        snapshots::SaveSnapshot({SettingList->currentData().toByteArray().toStdString(), folder, fileName, target});

    // The boxes show where the snapshot is: its folder without the trailing
    // backslash, and its name when it was written.
    const std::size_t slash = FindLastSeparator(target, '\\');
    const bool exists = winapi::FileExists(target);
    // For target "C:\snap\Desktop.reg" the boxes become "Desktop.reg" and "C:\snap". The file name
    // box is emptied when no file exists at the target.
    Sfilename->setText(exists && slash != std::string::npos ? ToQt(target.substr(slash + 1)) : QString());
    if (slash != std::string::npos)
        sdirctory->setText(ToQt(target.substr(0, slash)));

    // A partial or failed save lists each line of notSaved and skips the beep and the opening of
    // the folder.
    if (!result.complete()) {
        QString text = result.written ? QStringLiteral("The snapshot was saved without these entries:")
                                      : QStringLiteral("Nothing was saved:");
        for (const std::string& line : result.notSaved)
            text += QStringLiteral("\r\n") + ToQt(line);
        Dialogs().MessageBox(this, text, kCaption, MB_OK);
        return;
    }
    if (msbp->isChecked())
        winapi::MessageBeep(0);
    if (od->isChecked())
        ShellOpenDocument(this, FromQt(sdirctory->text()));
}

void SaveSetting::opn_Click()
{
    const auto chosen = askFunctionFile();
    if (!chosen)
        return;
    const std::string previous = CurrentIniFile();
    // The chosen file is made current first so ReadIni can check it; without a [main] app entry
    // the previous file is made current again and the list is not touched.
    SetCurrentIniFile(*chosen);
    if (ReadIni("main", "app") == kNoEntry) {
        Dialogs().MessageBox(this, QStringLiteral("Not unsupport file"), kCaption, MB_OK);
        SetCurrentIniFile(previous);
        return;
    }
    loadfunc();
}

std::optional<std::string> SaveSetting::askFunctionFile()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("*.ssd|*.ssd");
    request.initialFolder = AppPath();
    const auto chosen = Dialogs().GetOpenFileName(this, request);
    // A dialog that returns an empty list counts as Cancel; from a list of several, only the first
    // path is used.
    if (!chosen || chosen->empty())
        return std::nullopt;
    return chosen->front();
}

std::optional<std::string> SaveSetting::askSnapshotFile(const std::string& folder, const std::string& fileName)
{
    FileDialogRequest request;
    request.filter = QStringLiteral("*.reg|*.reg");
    request.initialFolder = folder;
    request.fileName = fileName;
    // The save dialog opens in the snapshot folder with the proposed file name already filled in.
    return Dialogs().GetSaveFileName(this, request);
}

void SaveSetting::hlp_Click()
{
    const std::string help = ReadIni("main", "help");
    // Help does nothing, with no message, when the entry is absent, when it is not a document by
    // its extension, or when the file is not there.
    if (help == kNoEntry || !isDocument(help) || !winapi::FileExists(help))
        return;
    ShellOpenWithArgs(this, help, "");
}

void SaveSetting::abt_Click()
{
    const std::string description = FromQt(QStringLiteral("/レジストリ内の各種設定バックアップをとります。"));
    // The arguments are the executable's name, "/", the version, then the description, which
    // starts with its own "/"; FromQt turns the description into code-page bytes.
    ShellOpenWithArgs(this, AppPath() + "\\about1.exe", AppExeName() + "/" + version_ + description);
}

} // namespace kivora
