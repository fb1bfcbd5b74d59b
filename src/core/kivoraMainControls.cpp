// The main window's controls at their designed places (twips), with the
// numbers that the language switch reads, through the form kit.
#include "core/AdBanner.h"
#include "platform/Twips.h"
#include "core/kivoraMain.h"
#include "forms/FormKit.h"
#include "platform/ControlProperties.h"
#include "platform/MachineFonts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>

namespace kivora {
namespace {

// Changes only the WindowText role, in a copy of the palette that is then set back, so the
// widget's background and other colours stay as they were.
void setTextColour(QWidget* widget, QColor colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

// A sunken panel label for a value filled in at load, with a tooltip that names the value.
QLabel* valueLabel(QWidget* parent, const QString& name, const forms::Twips& twips, const QString& toolTip)
{
    auto* label = forms::Place(new QLabel(parent), name, twips);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setToolTip(toolTip);
    return label;
}

} // namespace

// Four caption/value rows, 330 twips apart from top 120: values at 120, 450, 780 and 1110,
// captions 30 twips lower (150, 480, 810, 1140), with captions at left 60 and values at left 1095.
void kivoraMain::buildLeftColumn(QWidget* client)
{
    // The two reference members bind to the window's own pointer members, so assigning through a
    // row inside the loop sets Label2..Label5 and BootDrv, WinD, Uname and Fcount themselves.
    struct Row {
        QLabel*& caption;
        const char* captionName;
        const char* text;
        const char* number;
        QLabel*& value;
        const char* valueName;
        const char* tip;
    };
    const Row rows[] = {
        {Label2, "Label2", "BootDrive", "201", BootDrv, "BootDrv", "ブートドライブ"},
        {Label3, "Label3", "Windows", "202", WinD, "WinD", "ウインドウズフォルダー"},
        {Label4, "Label4", "UserName", "203", Uname, "Uname", "ユーザーネーム"},
        {Label5, "Label5", "BackUp Files", "204", Fcount, "Fcount", "バックアップされるファイル数"},
    };
    int top = 120;
    for (const Row& row : rows) {
        row.caption = forms::Place(new QLabel(QString::fromLatin1(row.text), client),
                                   QString::fromLatin1(row.captionName), forms::Twips{60, top + 30, 1020, 255});
        // Only the caption gets a language number; the value labels get none.
        forms::SetNumbers(row.caption, row.number);
        row.value = valueLabel(client, QString::fromLatin1(row.valueName), forms::Twips{1095, top, 1365, 285},
                               QString::fromUtf8(row.tip));
        top += 330;
    }
    // Two lines, centred on its row: the Japanese "バックアップ  ファイル" is
    // written to break at its blanks.
    Label5->setGeometry(TwipsRect(60, 1065, 1020, 390));
    Label5->setWordWrap(true);
    // Without auto-fill the label paints no background, and the light yellow Window colour set
    // below would not show.
    Fcount->setAutoFillBackground(true);
    QPalette lightYellow = Fcount->palette();
    lightYellow.setColor(QPalette::Window, QColor(255, 255, 192));
    Fcount->setPalette(lightYellow);

    // The etched rule between the facts and the buttons (no function).
    auto* rule = forms::Place(new QFrame(client), QStringLiteral("Line1"), forms::Twips{120, 1500, 2295, 30});
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // Spans 1410 to 1470, just above the rule at 1500. It starts with no text; any text it is
    // given shows bold and red.
    Label6 = forms::Place(new QLabel(client), QStringLiteral("Label6"), forms::Twips{120, 1410, 2295, 60});
    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);
    setTextColour(Label6, Qt::red);

    cmndBK = forms::Place(new QPushButton(QStringLiteral("BackUp"), client), QStringLiteral("cmndBK"),
                          forms::Twips{120, 1650, 1095, 615});
    forms::SetNumbers(cmndBK, "205", "205");
    cmndEND = forms::Place(new QPushButton(QStringLiteral("END"), client), QStringLiteral("cmndEND"),
                           forms::Twips{1320, 1650, 1095, 615});
    forms::SetNumbers(cmndEND, "206", "206");
}

void kivoraMain::buildPages(QWidget* client)
{
    // The strip spans 2520 to 5895 across, beside the left column, which ends at 2415.
    TabStrip1 = forms::Place(new QTabWidget(client), QStringLiteral("TabStrip1"), forms::Twips{2520, 0, 3375, 2415});
    // Narrow tabs, so that the four captions fit the strip's width (see fitPageTabs).
    TabStrip1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 2px; }"));
    const char* captions[] = {"BackUp Files", "BackUp Folder", "BackUp Option", "Other"};
    for (const char* caption : captions)
        TabStrip1->addTab(new QWidget, QString::fromLatin1(caption));
    // One tag per tab, in tab order, "0" to "3".
    TabStrip1->setProperty(kTabTagsProperty, QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                                         QStringLiteral("3")});
    // The pages are children of the client, not of the tabs, which stay empty widgets. stackPages
    // moves all four to the strip's position plus (100, 500) twips, so a 3135 x 1815 page ends at
    // 3235 x 2315, inside the 3375 x 2415 strip.
    for (int i = 0; i < 4; ++i) {
        Frame1[i] = forms::Place(new QFrame(client), forms::ArrayName(u"Frame1", i), forms::Twips{0, 0, 3135, 1815});
        Frame1[i]->setFrameStyle(QFrame::NoFrame);
        // Filled backgrounds let the raised page hide the ones stacked beneath it.
        Frame1[i]->setAutoFillBackground(true);
    }
    // Page i belongs to tab i.
    buildFilesPage(Frame1[0]);
    buildFolderPage(Frame1[1]);
    buildOptionsPage(Frame1[2]);
    buildOtherPage(Frame1[3]);
}

void kivoraMain::buildFilesPage(QFrame* page)
{
    // Always checked and never user-editable, so backupSettings always reports repairFiles as
    // true.
    Check2 = forms::Place(new QCheckBox(page), QStringLiteral("Check2"), forms::Twips{120, 135, 255, 255});
    Check2->setChecked(true);
    Check2->setEnabled(false);
    Label1 = forms::Place(new QLabel(QStringLiteral(" SYSTEM.DAT & USER.DAT"), page), QStringLiteral("Label1"),
                          forms::Twips{420, 135, 2595, 255});
    setTextColour(Label1, Qt::red);
    // A doubled ampersand shows one literal '&'; a single one would mark a keyboard mnemonic.
    const char* captions[] = {"Win.ini&&Sys.ini", "All ini(WindowsDirectory)", "Config && Autoexec", "Private files"};
    for (int i = 0; i < 4; ++i) {
        // Rows at 480, 810, 1140 and 1470; the last ends at 1770, inside the page's 1815 height.
        Fselect[i] = forms::Place(new QCheckBox(QString::fromLatin1(captions[i]), page),
                                  forms::ArrayName(u"Fselect", i), forms::Twips{120, 480 + i * 330, 2895, 300});
    }
    // Fselect_Click also checks box 0 whenever box 1 is ticked.
    Fselect[0]->setChecked(true);
    Fselect[2]->setChecked(true);
}

void kivoraMain::buildFolderPage(QFrame* page)
{
    bkfollabel = forms::Place(new QLabel(QStringLiteral("BackUp Folder"), page), QStringLiteral("bkfollabel"),
                              forms::Twips{120, 90, 2895, 255});
    forms::SetNumbers(bkfollabel, "304");
    // The hand cursor marks that a left click here opens the folder chooser (see eventFilter).
    bkfollabel->setCursor(Qt::PointingHandCursor);

    // A clip box: Picture2 slides inside Picture1 to show a long path.
    Picture1 = forms::Place(new QFrame(page), QStringLiteral("Picture1"), forms::Twips{120, 390, 2175, 300});
    Picture1->setFrameStyle(QFrame::NoFrame);
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Base);
    // As a child of Picture1, Picture2 is clipped to it; HScroll1_Change moves it to negative x to
    // pan.
    Picture2 = forms::Place(new QFrame(Picture1), QStringLiteral("Picture2"), forms::Twips{0, 0, 2175, 300});
    Picture2->setFrameStyle(QFrame::NoFrame);
    // Zero width: setBackupRoot calls adjustSize to fit the label to the path.
    bkfol = forms::Place(new QLabel(Picture2), QStringLiteral("bkfol"), forms::Twips{30, 30, 0, 240});
    bkfol->setCursor(Qt::PointingHandCursor);
    // It sits 15 twips outside Picture1 on each side, and lower() keeps it beneath Picture1, so
    // only its 15-twip rim shows as a frame.
    auto* clipBorder =
        forms::Place(new QFrame(page), QStringLiteral("Picture1Border"), forms::Twips{105, 375, 2205, 330});
    clipBorder->setFrameStyle(QFrame::Box | QFrame::Plain);
    clipBorder->lower();
    for (QWidget* w :
         {static_cast<QWidget*>(bkfollabel), static_cast<QWidget*>(bkfol), static_cast<QWidget*>(Picture2)})
        w->installEventFilter(this);

    HScroll1 = forms::Place(new QScrollBar(Qt::Horizontal, page), QStringLiteral("HScroll1"),
                            forms::Twips{120, 720, 2175, 255});
    // Empty until bkfol_Change sets the maximum to 5.
    HScroll1->setRange(0, 0);

    backuped = forms::Place(new QListWidget(page), QStringLiteral("backuped"), forms::Twips{120, 1020, 2895, 765});
    // Keeps the entries in the order FillBackupSetList adds them.
    backuped->setSortingEnabled(false);
    // Its own fixed-pitch face, which the language switch's font does not replace.
    QStringList listFaces = MachineFont(FontFace::Fixed, 9).families();
    // Each family name is quoted so names with blanks stay whole in the style sheet, with
    // monospace as the last fallback.
    for (QString& face : listFaces)
        face = QLatin1Char('"') + face + QLatin1Char('"');
    backuped->setStyleSheet(QStringLiteral("QListWidget { font-family: %1, monospace; font-size: 9pt; }")
                                .arg(listFaces.join(QStringLiteral(", "))));
    // The viewport receives the presses, so eventFilter can take the right button before the list
    // changes its selection.
    backuped->viewport()->installEventFilter(this);

    // Hidden; it only holds the "Path" property that bkfol_Change sets.
    Dir1 = forms::Place(new QListWidget(page), QStringLiteral("Dir1"), forms::Twips{2400, 390, 600, 300});
    Dir1->hide();
}

void kivoraMain::buildOptionsPage(QFrame* page)
{
    // Each box is 690 twips high, with a slider from 1 to 30 starting at 5. The number label
    // starts as "5" to match.
    auto sliderBox = [page](const QString& name, const char* tag, const QString& caption, int top, QSlider*& slider,
                            QLabel*& number, const QString& sliderName, const QString& numberName) {
        auto* box = forms::Place(new QGroupBox(caption, page), name, forms::Twips{60, top, 3015, 690});
        forms::SetNumbers(box, tag);
        slider = forms::Place(new QSlider(Qt::Horizontal, box), sliderName, forms::Twips{120, 300, 2415, 330});
        slider->setRange(1, 30);
        slider->setValue(5);
        slider->setTickPosition(QSlider::TicksBelow);
        number = forms::Place(new QLabel(QStringLiteral("5"), box), numberName, forms::Twips{2580, 300, 375, 285});
        number->setAlignment(Qt::AlignCenter);
        return box;
    };
    // Frame2 at top 0 and Frame3 at 735 (after 0 + 690 and a gap). backupSettings reads Slider1 as
    // reserveCount.
    Frame2 = sliderBox(QStringLiteral("Frame2"), "301", QStringLiteral("ReserveCount"), 0, Slider1, keep,
                       QStringLiteral("Slider1"), QStringLiteral("keep"));
    Slider1->setPageStep(1);
    Frame3 = sliderBox(QStringLiteral("Frame3"), "302", QStringLiteral("BackUpWait"), 735, Slider2, bkwait,
                       QStringLiteral("Slider2"), QStringLiteral("bkwait"));
    Slider2->setPageStep(5);
    // At 1500, below Frame3, which ends at 1425.
    LHAoption = forms::Place(new QCheckBox(QStringLiteral("Compress(LHA SFX)"), page), QStringLiteral("LHAoption"),
                             forms::Twips{120, 1500, 2895, 285});
    forms::SetNumbers(LHAoption, "303", "303");
}

void kivoraMain::buildOtherPage(QFrame* page)
{
    // The four boxes are spaced 360 twips apart, from 180 to 1260.
    forms::AddRows<QCheckBox>(page,
                              {
                                  {AutoClose, "AutoClose", {240, 180, 2655, 300}, "AutoClose", "400", "400"},
                                  {showmessege, "showmessege", {240, 540, 2655, 300}, "ShowMessege", "401", "401"},
                                  {Autorun, "Autorun", {240, 900, 2655, 300}, "AutoRun", "402", "402"},
                                  {Check1, "Check1", {240, 1260, 2655, 300}, "Futur", "403", "403"},
                              });
    // backupSettings counts any state other than Unchecked, so partial states also count as on.
    showmessege->setChecked(true);
    Check1->setEnabled(false);
}

void kivoraMain::buildOptionPanel(QWidget* client)
{
    // Its area overlaps the tab strip's (left 2640 against 2520).
    Frame4 = forms::Place(new QGroupBox(QStringLiteral("Tool"), client), QStringLiteral("Frame4"),
                          forms::Twips{2640, 0, 3855, 2415});
    forms::SetNumbers(Frame4, "109");
    struct Button {
        int left, top;
        const char* caption;
        const char* tag;
        const char* tip;
    };
    // Index order matches cmdOP_Click: 0 RESTRUCT through 7 OutlookEx. The buttons sit in two
    // columns at left 120 and 1980, 420 twips apart.
    const Button buttons[8] = {
        {120, 240, "RESTRUCT", nullptr, nullptr},         {120, 660, "REGEDIT", nullptr, nullptr},
        {120, 1080, "SYSEDIT", nullptr, nullptr},         {120, 1500, "SystemFileChecker", nullptr, nullptr},
        {1980, 240, "SaveSetting", nullptr, nullptr},     {120, 1920, "Imformation", "108", nullptr},
        {1980, 660, "Netscape backup", "10001", "10001"}, {1980, 1080, "OutlookEx backup", "10002", "10002"},
    };
    for (int i = 0; i < 8; ++i) {
        cmdOP[i] =
            forms::Place(new QPushButton(QString::fromLatin1(buttons[i].caption), Frame4),
                         forms::ArrayName(u"cmdOP", i), forms::Twips{buttons[i].left, buttons[i].top, 1695, 375});
        // Buttons 0 to 4 get no numbers. Button 5 gets a number with a null second argument.
        if (buttons[i].tag)
            forms::SetNumbers(cmdOP[i], buttons[i].tag, buttons[i].tip);
    }
    // These fill the right column below the three buttons at 240, 660 and 1080; fillVersionLabels
    // writes their two-line texts.
    applabel = forms::Place(new QLabel(Frame4), QStringLiteral("applabel"), forms::Twips{1980, 1500, 1755, 420});
    verLabel = forms::Place(new QLabel(Frame4), QStringLiteral("verLabel"), forms::Twips{1980, 1935, 1755, 420});
    // Two lines each: a long Windows NT version ("NT4.0 Build 1381 Service
    // Pack 6") breaks at a blank rather than losing its start.
    for (QLabel* label : {applabel, verLabel}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWordWrap(true);
    }
    Frame4->hide();
}

void kivoraMain::buildLists(QWidget* client)
{
    Label7 = forms::Place(new QLabel(QStringLiteral("Back up List"), client), QStringLiteral("Label7"),
                          forms::Twips{6600, 2640, 2805, 255});
    // SetBklist fills this list and writes its count into Fcount.
    Bkfile = forms::Place(new QListWidget(client), QStringLiteral("Bkfile"), forms::Twips{6600, 2900, 2805, 3300});
    forms::SetNumbers(Bkfile, "3590");
    Bkfile->setToolTip(QStringLiteral("BackUp List"));
    // Takes the tooltip colours from its own palette for the list's base and text.
    QPalette tipColours = Bkfile->palette();
    tipColours.setColor(QPalette::Base, tipColours.color(QPalette::ToolTipBase));
    tipColours.setColor(QPalette::Text, tipColours.color(QPalette::ToolTipText));
    Bkfile->setPalette(tipColours);
    Label7->hide();
    Bkfile->hide();

    // load raises it above the other controls.
    CMframe = new AdBanner(client);
    CMframe->move(TwipsPoint(6000, 0));

    // A hidden list: fillSystemLabels fills it with the *.ini names, and backupSettings reads them
    // back as windowsIniFiles.
    File1 = forms::Place(new QListWidget(client), QStringLiteral("File1"), forms::Twips{0, 0, 1000, 500});
    File1->hide();
    List1 = forms::Place(new QListWidget(client), QStringLiteral("List1"), forms::Twips{0, 0, 1000, 500});
    List1->hide();
}

} // namespace kivora
