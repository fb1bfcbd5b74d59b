// ApplyLanguage on a small window holding each kind of control, applied in
// English, then Japanese, then English again.
#include "platform/Texts.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace kivora {
namespace {

using namespace Qt::StringLiterals;

// Gives a control its designed caption, Tag and tooltip number.
template <typename Control>
Control* designed(Control* control, const QString& caption, const char* tag, const char* tip = nullptr)
{
    // QGroupBox shows its caption through setTitle rather than setText, and if constexpr picks the
    // call when the template is built, so the branch that does not apply is never compiled for
    // that control type.
    if constexpr (std::is_base_of_v<QGroupBox, Control>)
        control->setTitle(caption);
    else
        control->setText(caption);
    // The Tag is stored as a string property, and the Tags below are deliberately mixed: plain
    // numbers, "cm", "205.4", "205abc", "99999" and "". This lets kExpectations cover each way a
    // Tag can be read.
    control->setProperty("Tag", QString::fromUtf8(tag));
    // Controls given no tip number keep whatever tooltip they had. Those given one start with
    // "designed tip", which is what the table expects to survive when the number leads to no text.
    if (tip) {
        control->setProperty("ToolTipNumber", QString::fromUtf8(tip));
        control->setToolTip(u"designed tip"_s);
    }
    return control;
}

// Builds one control for each case in kExpectations. The pointers are public so the table's
// lambdas can read them, and every control is parented to this window, a frame, a tab page or the
// owned dialog, so Qt deletes them with the window.
class LanguageWindow : public QWidget {
public:
    LanguageWindow()
    {
        setWindowTitle(u"Kivora"_s);
        // With an empty Tag the window keeps "Kivora" in both languages, as the first expectation
        // checks.
        setProperty("Tag", QString());
        // EveryControlTakesTheWindowsFont expects each control in this window to end up with
        // exactly this font after ApplyLanguage.
        setFont(QFont(u"Serif"_s, 17, QFont::Bold));

        lblBoot = designed(new QLabel(this), u"Boot"_s, "201");
        // "cm" is not a number, so the label keeps its designed caption in both passes.
        lblCm = designed(new QLabel(this), u"designed"_s, "cm");
        // Tag 0 is a real number and yields "BackUp Files". Zero is not treated as having no Tag.
        lblZero = designed(new QLabel(this), u"designed"_s, "0");
        // 205.4 is expected to round to 205 and give "BackUp".
        lblRounded = designed(new QLabel(this), u"designed"_s, "205.4");
        // For a label, "205abc" leaves the caption alone. The button at cmndLeading with the same
        // Tag is expected to use its leading 205.
        lblLeading = designed(new QLabel(this), u"designed"_s, "205abc");
        // Text 451 ends in a space. A label keeps that space, while a button such as cmndTrimmed
        // is expected to lose it.
        lblUntrimmed = designed(new QLabel(this), u"designed"_s, "451");
        lblUntrimmed->setFont(QFont(u"Mono"_s, 8)); // takes the window's font all the same
        cmndBK = designed(new QPushButton(this), u"designed"_s, "205", "205");
        cmndTrimmed = designed(new QPushButton(this), u"designed"_s, "451", "451");
        // The tip number "10001 tip" is read by its leading digits. In the Japanese pass 10001 +
        // 1000 = 11001 has no text, so the English tip is expected to stay.
        cmndLeading = designed(new QPushButton(this), u"designed"_s, "205abc", "10001 tip");
        // 99999 is beyond 16 bits, so the caption stays. The tip 32767 also stays as "designed
        // tip" in both passes; in the Japanese pass 32767 + 1000 passes the signed 16-bit limit.
        cmndTooLarge = designed(new QPushButton(this), u"designed"_s, "99999", "32767");
        cmndAsLabel = designed(new QPushButton(this), u"designed"_s, "451");
        // Marked as a Label, this button is expected to keep the trailing space of text 451, the
        // way a real label does.
        cmndAsLabel->setProperty("ControlKind", u"Label"_s);
        // 10001 and 10002 have no text at +1000, so both radio buttons keep their English wording
        // in the Japanese pass.
        optNetscape = designed(new QRadioButton(this), u"Netscape backup"_s, "10001", "10001");
        optOutlook = designed(new QRadioButton(this), u"OutlookEx backup"_s, "10002", "10002");
        // Text 10000 is expected to show as an empty title and an empty tip in both languages.
        frame = designed(new QGroupBox(this), u"Frame1"_s, "10000", "10000");
        // These check boxes are children of the frame, not of the window, so ApplyLanguage is
        // expected to reach controls nested below other controls.
        chkAuto = designed(new QCheckBox(frame), u"designed"_s, "400", "400");
        chkFutur = designed(new QCheckBox(frame), u"designed"_s, "500", "500");
        // An empty Tag and an empty tip number are both expected to leave the designed caption and
        // tip untouched.
        chkEmpty = designed(new QCheckBox(frame), u"designed"_s, "", "");
        backuped = new QListWidget(this);
        // Although the list carries a Tag and a tip number, only its tooltip is checked, and it is
        // expected to keep "BackUp List".
        backuped->setProperty("Tag", u"3590"_s);
        backuped->setProperty("ToolTipNumber", u"3590"_s);
        backuped->setToolTip(u"BackUp List"_s);

        tabs = new QTabWidget(this);
        // Each page is created without a parent; addTab reparents it into the tab widget.
        for (int i = 0; i < 4; ++i)
            tabs->addTab(new QWidget, u"tab %1"_s.arg(i));
        // TabTags is matched to tabs by index. Tab 3's "cm" is not a number, so that tab keeps
        // "tab 3".
        tabs->setProperty("TabTags", QStringList{u"0"_s, u"1"_s, u"2"_s, u"cm"_s});
        // The list is shorter than the four tabs. Tab 0 takes text 304, tab 1's empty entry gives
        // an empty tip, and tabs 2 and 3 have no entry at all.
        tabs->setProperty("TabToolTipNumbers", QStringList{u"304"_s, u""_s});
        // The button sits on tab page 1, so reaching it means walking into the tab widget's pages.
        // Its text 206 gives "END".
        cmndEnd = designed(new QPushButton(tabs->widget(1)), u"designed"_s, "206");

        columns = new QTreeWidget(this);
        columns->setHeaderLabels({u"first"_s, u"second"_s});
        // Column 0 takes text 470. Column 1's "x" leaves the header "second".
        columns->setProperty("ColumnTags", QStringList{u"470"_s, u"x"_s});

        toolbar = new QToolBar(this);
        toolButton = toolbar->addAction(u"B"_s);
        // A toolbar action has only a tooltip number, no Tag. Its tip comes from text 304.
        toolButton->setProperty("ToolTipNumber", u"304"_s);

        menuBar = new QMenuBar(this);
        fileMenu = menuBar->addMenu(u"File"_s);
        fileMenu->setProperty("HelpContextID", 101); // a submenu's number on the menu itself
        backUpItem = fileMenu->addAction(u"designed"_s);
        // Menu items are numbered through HelpContextID rather than Tag. 102 gives "BackUp".
        backUpItem->setProperty("HelpContextID", 102);
        // The separator has no number and is expected to keep its empty text.
        separator = fileMenu->addSeparator();
        unnumberedItem = fileMenu->addAction(u"designed"_s);
        languageItem = menuBar->addAction(u"designed"_s);
        // Text 120 names the other language: in the English pass it reads "日本語", and in the
        // Japanese pass "English".
        languageItem->setProperty("HelpContextID", 120);
        startupMenu = menuBar->addMenu(u"designed"_s);
        startupMenu->menuAction()->setProperty("HelpContextID", 3300); // or on its action
        closeItem = startupMenu->addAction(u"designed"_s);
        // Text 3302 contains "&&", which is expected to reach the action unchanged rather than
        // being collapsed into one ampersand.
        closeItem->setProperty("HelpContextID", 3302);

        // A window of its own, not a control of this one.
        ownedDialog = new QDialog(this);
        // Tag 205 would give "BackUp". The button keeps "designed" because its dialog is a
        // separate window that ApplyLanguage on this window is expected not to enter.
        dialogButton = designed(new QPushButton(ownedDialog), u"designed"_s, "205");
    }

    QLabel *lblBoot, *lblCm, *lblZero, *lblRounded, *lblLeading, *lblUntrimmed;
    QPushButton *cmndBK, *cmndTrimmed, *cmndLeading, *cmndTooLarge, *cmndAsLabel, *cmndEnd, *dialogButton;
    QRadioButton *optNetscape, *optOutlook;
    QGroupBox* frame;
    QCheckBox *chkAuto, *chkFutur, *chkEmpty;
    QListWidget* backuped;
    QTabWidget* tabs;
    QTreeWidget* columns;
    QToolBar* toolbar;
    QAction *toolButton, *backUpItem, *separator, *unnumberedItem, *languageItem, *closeItem;
    QMenuBar* menuBar;
    QMenu *fileMenu, *startupMenu;
    QDialog* ownedDialog;
};

// Each row holds a message for a failure, a reader for the shown value, and the values expected
// after ApplyLanguage with offset 0 and with offset 1000.
struct Expectation {
    const char* what;
    std::function<QString(const LanguageWindow&)> shown;
    QString english;
    QString japanese;
};

const Expectation kExpectations[] = {
    {"window without a Tag keeps its caption", [](auto& w) { return w.windowTitle(); }, u"Kivora"_s, u"Kivora"_s},
    {"label", [](auto& w) { return w.lblBoot->text(); }, u"BootDrive"_s, u"起動ドライブ"_s},
    {"label with Tag cm", [](auto& w) { return w.lblCm->text(); }, u"designed"_s, u"designed"_s},
    {"label with Tag 0", [](auto& w) { return w.lblZero->text(); }, u"BackUp Files"_s, u"ファイル選択"_s},
    {"label Tag rounded", [](auto& w) { return w.lblRounded->text(); }, u"BackUp"_s, u"バックアップ"_s},
    {"label Tag must be a whole number", [](auto& w) { return w.lblLeading->text(); }, u"designed"_s, u"designed"_s},
    {"label not trimmed", [](auto& w) { return w.lblUntrimmed->text(); }, u"Restruct is being "_s,
     u"に再構築しています。"_s},
    {"button", [](auto& w) { return w.cmndBK->text(); }, u"BackUp"_s, u"バックアップ"_s},
    {"button tip", [](auto& w) { return w.cmndBK->toolTip(); }, u"BackUp"_s, u"バックアップ"_s},
    {"button trimmed", [](auto& w) { return w.cmndTrimmed->text(); }, u"Restruct is being"_s,
     u"に再構築しています。"_s},
    {"button tip trimmed", [](auto& w) { return w.cmndTrimmed->toolTip(); }, u"Restruct is being"_s,
     u"に再構築しています。"_s},
    {"button Tag by its leading number", [](auto& w) { return w.cmndLeading->text(); }, u"BackUp"_s, u"バックアップ"_s},
    {"button tip by its leading number", [](auto& w) { return w.cmndLeading->toolTip(); }, u"Netscape backup"_s,
     u"Netscape backup"_s}, // no text 11001: the English tip stays
    {"number beyond 16 bits", [](auto& w) { return w.cmndTooLarge->text(); }, u"designed"_s, u"designed"_s},
    {"sum beyond 16 bits", [](auto& w) { return w.cmndTooLarge->toolTip(); }, u"designed tip"_s, u"designed tip"_s},
    {"button declared a Label is not trimmed", [](auto& w) { return w.cmndAsLabel->text(); }, u"Restruct is being "_s,
     u"に再構築しています。"_s},
    {"button on a tab page", [](auto& w) { return w.cmndEnd->text(); }, u"END"_s, u"終了"_s},
    {"10001 has no Japanese twin", [](auto& w) { return w.optNetscape->text(); }, u"Netscape backup"_s,
     u"Netscape backup"_s},
    {"10002 has no Japanese twin", [](auto& w) { return w.optOutlook->toolTip(); }, u"OutlookEx backup"_s,
     u"OutlookEx backup"_s},
    {"frame of blanks", [](auto& w) { return w.frame->title(); }, u""_s, u""_s},
    {"frame tip of blanks", [](auto& w) { return w.frame->toolTip(); }, u""_s, u""_s},
    {"check box", [](auto& w) { return w.chkAuto->text(); }, u"AutoClose"_s, u"自動終了"_s},
    {"check box tip", [](auto& w) { return w.chkAuto->toolTip(); }, u"AutoClose"_s, u"自動終了"_s},
    {"check box without text 500", [](auto& w) { return w.chkFutur->text(); }, u"designed"_s, u"designed"_s},
    {"check box without text 500, tip", [](auto& w) { return w.chkFutur->toolTip(); }, u"designed tip"_s,
     u"designed tip"_s},
    {"empty Tag", [](auto& w) { return w.chkEmpty->text(); }, u"designed"_s, u"designed"_s},
    {"empty tip number", [](auto& w) { return w.chkEmpty->toolTip(); }, u"designed tip"_s, u"designed tip"_s},
    {"list box tip stays", [](auto& w) { return w.backuped->toolTip(); }, u"BackUp List"_s, u"BackUp List"_s},
    {"tab 0", [](auto& w) { return w.tabs->tabText(0); }, u"BackUp Files"_s, u"ファイル選択"_s},
    {"tab 2", [](auto& w) { return w.tabs->tabText(2); }, u"BackUp Option"_s, u"オプション"_s},
    {"tab with Tag cm", [](auto& w) { return w.tabs->tabText(3); }, u"tab 3"_s, u"tab 3"_s},
    {"tab tip", [](auto& w) { return w.tabs->tabToolTip(0); }, u"BackUp Folder"_s, u"保存先"_s},
    {"tab without tip number", [](auto& w) { return w.tabs->tabToolTip(1); }, u""_s, u""_s},
    {"column header", [](auto& w) { return w.columns->headerItem()->text(0); }, u"Last Back Up"_s,
     u"最終バックアップ"_s},
    {"column header without number", [](auto& w) { return w.columns->headerItem()->text(1); }, u"second"_s,
     u"second"_s},
    {"toolbar button tip", [](auto& w) { return w.toolButton->toolTip(); }, u"BackUp Folder"_s, u"保存先"_s},
    {"menu", [](auto& w) { return w.fileMenu->title(); }, u"File"_s, u"ﾌｧｲﾙ"_s},
    {"menu item", [](auto& w) { return w.backUpItem->text(); }, u"BackUp"_s, u"バックアップ"_s},
    {"separator", [](auto& w) { return w.separator->text(); }, u""_s, u""_s},
    {"menu item without number", [](auto& w) { return w.unnumberedItem->text(); }, u"designed"_s, u"designed"_s},
    {"language item names the other language", [](auto& w) { return w.languageItem->text(); }, u"日本語"_s,
     u"English"_s},
    {"menu numbered on its action", [](auto& w) { return w.startupMenu->title(); }, u"StartUp"_s, u"ｽﾀｰﾄｱｯﾌﾟ"_s},
    {"&& kept as it stands", [](auto& w) { return w.closeItem->text(); }, u"AutoRun && Close"_s, u"ｵｰﾄﾗﾝ&&ｸﾛｰｽﾞ"_s},
    {"owned dialog is another window", [](auto& w) { return w.dialogButton->text(); }, u"designed"_s, u"designed"_s},
};

// Checks every row in one pass. The pass name and the row's message identify each failure.
void expectLanguage(const LanguageWindow& window, bool japanese, const char* pass)
{
    for (const Expectation& e : kExpectations)
        EXPECT_EQ(e.shown(window), japanese ? e.japanese : e.english) << pass << ": " << e.what;
}

// The third pass starts from the Japanese captions, so it shows that switching back restores the
// same English as the first pass, not the designed captions.
TEST(ApplyLanguage, EnglishJapaneseAndBack)
{
    LanguageWindow window;
    ApplyLanguage(window, 0);
    expectLanguage(window, false, "English");
    // 1000 is added to each number. For example, Tag 201 becomes 1201 and gives "起動ドライブ".
    ApplyLanguage(window, 1000);
    expectLanguage(window, true, "Japanese");
    ApplyLanguage(window, 0);
    expectLanguage(window, false, "English again");
}

TEST(ApplyLanguage, WindowCaptionFromItsTag)
{
    struct Case {
        const char* tag;
        int offset;
        QString title;
    };
    // Window captions follow the label rules. "cm", "", "470abc" and 500 (which has no text) keep
    // "designed", while 470 with offset 1000 gives the Japanese column title.
    const Case cases[] = {
        {"9999", 0, u"OK"_s},         {"9999", 1000, u"OK"_s}, {"470", 1000, u"最終バックアップ"_s},
        {"cm", 0, u"designed"_s},     {"", 0, u"designed"_s},  {"500", 0, u"designed"_s},
        {"470abc", 0, u"designed"_s},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, so no caption carries over from the previous case.
        QWidget window;
        window.setWindowTitle(u"designed"_s);
        window.setProperty("Tag", QString::fromUtf8(c.tag));
        ApplyLanguage(window, c.offset);
        EXPECT_EQ(window.windowTitle(), c.title) << c.tag << " + " << c.offset;
    }
}

TEST(ApplyLanguage, EveryControlTakesTheWindowsFont)
{
    LanguageWindow window;
    ApplyLanguage(window, 0);
    const QFont font = window.font();
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->window() != &window)
            continue; // the owned dialog and the popup menus are windows of their own
        EXPECT_EQ(control->font(), font) << control->metaObject()->className();
        // WA_SetFont shows the font was set on the control itself, not just inherited. So
        // lblUntrimmed's Mono 8 is expected to be replaced as well.
        EXPECT_TRUE(control->testAttribute(Qt::WA_SetFont)) << control->metaObject()->className();
    }
}

} // namespace
} // namespace kivora
