/*
 * Builds the banner's controls and cycles them through ten states on a timer. The state lives as
 * text in the Tag of the hidden line edit cmtext. Each tick of TimerCM runs SetCM, which advances
 * the state and recolours the caption. For each pair of states it then either swaps the caption
 * text and link target or loads a picture from the program folder. The link label's Tag holds the
 * page to open, and an event filter turns a left-button release on it into Labelhtm_Click.
 */
#include "core/AdBanner.h"

#include "platform/Timing.h"
#include "platform/Twips.h"
#include "platform/AppInfo.h"
#include "platform/OPshell.h"
#include "platform/PictureFile.h"
#include "platform/QtText.h"
#include "forms/FormKit.h"
#include "platform/ControlProperties.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace kivora {
namespace {

// Interval of TimerCM: one state lasts this long, so the cycle of ten states takes 30 seconds.
constexpr int kStepMs = 3000;

// The picture the banner shows until the first picture file is loaded.
QPixmap designPicture()
{
    // Drawn in code, so the banner needs no file to show a picture at start.
    QPixmap picture(320, 200);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(200, 225, 250));
    p.fillRect(picture.rect(), sky);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 110, 320, 60), Qt::AlignCenter, QStringLiteral("Kivora"));
    return picture;
}

QFont gothic(double points, bool proportional)
{
    QFont font;
    // Qt uses the first family the machine has, so the second name serves on machines without the
    // first.
    font.setFamilies(proportional ? QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")}
                                  : QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")});
    font.setPointSizeF(points);
    return font;
}

} // namespace

AdBanner::AdBanner(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CMframe"));
    setFrameShape(QFrame::NoFrame);
    // Opaque: in the "Simple" view the banner lies over the page area, which
    // must not show through it.
    setAutoFillBackground(true);
    resize(TwipsSize(3135, 2535));

    CMframe1 = forms::Add<QGroupBox>(this, u"CMframe1", {120, 0, 2895, 2475});
    forms::SetNumbers(CMframe1, "10000");

    ImageCM = forms::Add<QLabel>(CMframe1, u"ImageCM", {60, 180, 2760, 2220});
    ImageCM->setFrameShape(QFrame::Box);
    ImageCM->setScaledContents(true);
    ImageCM->setPixmap(designPicture());

    LabelCM =
        forms::AddLabel(CMframe1, u"LabelCM", QStringLiteral("広告募集中"), {1440, 360, 1320, 330}, Qt::AlignCenter);
    LabelCM->setFont(gothic(11.25, false));

    // The link keeps its look through the window's font changes.
    Labelhtm = new QLabel(QStringLiteral("詳細は、こちら"), CMframe1);
    Labelhtm->setObjectName(QStringLiteral("Labelhtm"));
    Labelhtm->setProperty(kTagProperty, QStringLiteral("CM.htm"));
    Labelhtm->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline; background: transparent;"));
    Labelhtm->setFont(gothic(9, true));
    Labelhtm->setCursor(Qt::PointingHandCursor);
    Labelhtm->move(TwipsPoint(240, 1920));
    Labelhtm->adjustSize();
    Labelhtm->installEventFilter(this);

    // cmtext is never shown; it only carries the state in its Tag, which stays empty until the
    // first SetCM writes a number.
    cmtext = new QLineEdit(this);
    cmtext->setObjectName(QStringLiteral("cmtext"));
    cmtext->setProperty(kTagProperty, QString());
    cmtext->hide();

    TimerCM.setObjectName(QStringLiteral("TimerCM"));
    connect(&TimerCM, &QTimer::timeout, this, &AdBanner::SetCM);
    ArmTimer(TimerCM, kStepMs);
}

int AdBanner::state() const { return cmtext->property(kTagProperty).toString().toInt(); }

QColor AdBanner::stateColour(int state)
{
    static const QColor palette[10] = {{0, 0, 0},     {0, 0, 128},   {0, 128, 0},     {0, 128, 128},   {128, 0, 0},
                                       {128, 0, 128}, {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}};
    // Folds any int into 0 to 9, negative ones too: in C++ -3 % 10 is -3, plus 10 gives 7, and 7 %
    // 10 stays 7; 13 gives 3.
    return palette[((state % 10) + 10) % 10];
}

void AdBanner::SetCM()
{
    // Wraps 9 back to 0, so once SetCM has run, the Tag only holds "0" to "9".
    const int next = (state() + 1) % 10;
    cmtext->setProperty(kTagProperty, QString::number(next));
    // palette() returns a copy, so the changed copy has to be set back for the colour to show.
    QPalette colours = LabelCM->palette();
    colours.setColor(QPalette::WindowText, stateColour(next));
    LabelCM->setPalette(colours);
    const std::string folder = AppPath();
    // Each case covers two states in a row: 0 and 1 set a caption and the link to shar.htm, 2 and
    // 3 load cm2.jpg, 4 and 5 set the other caption and cm.htm, 6 and 7 change nothing, 8 and 9
    // load cm1.jpg. A picture case reads its file on both ticks. Example: state 3 gives next 4, 4
    // / 2 is 2, so the caption changes back and the link points at cm.htm.
    switch (next / 2) {
    case 0:
        LabelCM->setText(QStringLiteral("実効シェア"));
        Labelhtm->setProperty(kTagProperty, ToQt(folder + "\\shar.htm"));
        break;
    case 1: loadPicture("\\cm2.jpg"); break;
    case 2:
        LabelCM->setText(QStringLiteral("広告募集中"));
        Labelhtm->setProperty(kTagProperty, ToQt(folder + "\\cm.htm"));
        break;
    case 3: break;
    case 4: loadPicture("\\cm1.jpg"); break;
    }
}

void AdBanner::loadPicture(const char* fileName)
{
    const QImage picture = LoadPicture(AppPath() + fileName);
    // A failed load leaves the current pixmap, so the banner keeps the previous picture or the
    // drawn one.
    if (!picture.isNull())
        ImageCM->setPixmap(QPixmap::fromImage(picture));
}

void AdBanner::Labelhtm_Click()
{
    // The target is whatever the Tag holds: the relative "CM.htm" from construction, until a step
    // in state 0, 1, 4 or 5 replaces it with a full path in the program folder.
    const QString target = Labelhtm->property(kTagProperty).toString();
    ShellOpenDocument(window(), FromQt(target));
}

bool AdBanner::eventFilter(QObject* watched, QEvent* event)
{
    // Sized to its text, also when the window gives it another font.
    if (watched == Labelhtm && event->type() == QEvent::FontChange)
        Labelhtm->adjustSize();
    if (watched == Labelhtm && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Labelhtm_Click();
        // Returning true consumes the release, so the label does not handle it as well; all other
        // events go on to QFrame.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace kivora
