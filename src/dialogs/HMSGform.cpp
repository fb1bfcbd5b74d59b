#include "dialogs/HMSGform.h"

#include "platform/Timing.h"
#include "platform/Twips.h"
#include "dialogs/HmsgModule.h"
#include "forms/FormKit.h"
#include "platform/ControlProperties.h"
#include "platform/MachineFonts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kivora {
namespace {

constexpr int kTimeoutMs = 10000;
// The designed window and the places of the comment and the button row (twips).
constexpr int kWidthTwips = 3390;
constexpr int kHeightTwips = 2010;
constexpr int kCommentTopTwips = 600;
constexpr int kCommentHeightTwips = 855;
constexpr int kButtonRowTopTwips = 1440;
// Room kept between the comment and the title strip or the buttons (pixels).
constexpr int kCommentGap = 3;

} // namespace

HMSGform::HMSGform(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("HMSGform"));
    setModal(true);
    answer_ = kAskTimedOut;
    buildControls();
    forms::SetClientSize(*this, kWidthTwips, kHeightTwips);
    fitToWidth(); // a hidden window gets its resize event only when shown
    connect(&Timer1, &QTimer::timeout, this, [this] { closeWith(kAskTimedOut); });
}

void HMSGform::buildControls()
{
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);

    // The title strip first, so that the caption and signature lie over it.
    Drg = forms::AddLabel(this, u"Drg", QString(), {0, 0, 3375, 300}, Qt::AlignLeft);
    Drg->installEventFilter(this);

    Label1[0] = forms::AddLabel(this, forms::ArrayName(u"Label1", 0), QStringLiteral("Comment"),
                                {120, kCommentTopTwips, 3135, kCommentHeightTwips}, Qt::AlignCenter);
    Label1[0]->setFont(MachineFont(FontFace::Proportional, 11.25));
    Label1[0]->setWordWrap(true);
    Label1[1] = forms::AddLabel(this, forms::ArrayName(u"Label1", 1), QStringLiteral("Caption"), {120, 75, 1695, 255});
    QPalette captionColours = Label1[1]->palette();
    captionColours.setColor(QPalette::WindowText, QColor(0xC0, 0xFF, 0xFF));
    Label1[1]->setPalette(captionColours);
    // Below the visible area: they only keep the button texts.
    Label1[2] = forms::AddLabel(this, forms::ArrayName(u"Label1", 2), QStringLiteral("O K"), {240, 2760, 1215, 255},
                                Qt::AlignCenter);
    Label1[3] = forms::AddLabel(this, forms::ArrayName(u"Label1", 3), QStringLiteral("Cancel"), {240, 3000, 1215, 255},
                                Qt::AlignCenter);

    Labeltavi = forms::AddLabel(this, u"Labeltavi", QStringLiteral("TAVI"), {2760, 120, 615, 180}, Qt::AlignCenter);
    QFont signatureFont;
    signatureFont.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic")});
    signatureFont.setPointSizeF(8.25);
    Labeltavi->setFont(signatureFont);
    QPalette signatureColours = Labeltavi->palette();
    signatureColours.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipBase));
    Labeltavi->setPalette(signatureColours);

    Frame1 = forms::Add<QFrame>(this, u"Frame1", {360, kButtonRowTopTwips, 2655, 495});
    Frame1->setFrameShape(QFrame::NoFrame);
    const char* designTexts[] = {"Yes", "No"};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = forms::Add<QPushButton>(Frame1, forms::ArrayName(u"Command1", i), {i * 1440, 0, 1215, 400},
                                              QString::fromLatin1(designTexts[i]));
        // As on Windows, Enter presses the button that has the focus.
        Command1[i]->setAutoDefault(true);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { closeWith(QString::number(i)); });
    }
}

void HMSGform::setRequest(const QString& comment, const QString& caption, const QString& firstButton,
                          const QString& secondButton)
{
    request_ = {comment, caption, firstButton, secondButton};
    setProperty(kTagProperty, request_.join(QLatin1Char(',')));
}

// Runs at every activation: the texts go to the labels and the buttons take
// theirs; a missing second text leaves one button in the middle.
void HMSGform::Init()
{
    // Lines of the request end in CR LF; a label breaks its lines at LF.
    for (int i = 0; i < 4 && i < request_.size(); ++i)
        Label1[i]->setText(QString(request_[i]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Command1[0]->setText(Label1[2]->text());
    Command1[1]->setText(Label1[3]->text());
    if (Label1[3]->text().isEmpty()) {
        Command1[1]->hide();
        Command1[0]->move(TwipsToPixelsX(720), Command1[0]->y());
    }
    fitComment();
    update();
}

// The comment keeps its designed place when its lines fit there. Lines that
// need more room take the empty band between the title strip and the
// buttons, and beyond that push the buttons and the window's foot down, so
// that every line lies inside the label at its font and none under a button.
void HMSGform::fitComment()
{
    QLabel& comment = *Label1[0];
    const int designTop = TwipsToPixelsY(kCommentTopTwips);
    const int designHeight = TwipsToPixelsY(kCommentHeightTwips);
    const int buttonRowTop = TwipsToPixelsY(kButtonRowTopTwips);
    const QRect room(0, 0, comment.width(), QWIDGETSIZE_MAX);
    const int needed = comment.fontMetrics()
                           .boundingRect(room, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, comment.text())
                           .height();

    int top = designTop;
    int height = designHeight;
    int growth = 0;
    if (needed > designHeight) {
        const int bandTop = Drg->height() + kCommentGap;
        const int bandHeight = buttonRowTop - kCommentGap - bandTop;
        height = needed;
        top = needed <= bandHeight ? bandTop + (bandHeight - needed) / 2 : bandTop;
        growth = std::max(0, needed - bandHeight);
    }
    comment.setGeometry(comment.x(), top, comment.width(), height);
    Frame1->move(Frame1->x(), buttonRowTop + growth);
    resize(width(), TwipsToPixelsY(kHeightTwips) + growth);
}

// The comment and the button row follow the window's width.
void HMSGform::fitToWidth()
{
    const double w = width();
    Label1[0]->setGeometry(static_cast<int>(std::lround(0.05 * w)), Label1[0]->y(),
                           static_cast<int>(std::lround(0.9 * w)), Label1[0]->height());
    Frame1->setGeometry(static_cast<int>(std::lround(0.1 * w)), Frame1->y(), static_cast<int>(std::lround(0.8 * w)),
                        Frame1->height());
    const double f = Frame1->width();
    const int buttonWidth = static_cast<int>(std::lround(0.45 * f));
    Command1[0]->setGeometry(0, 0, buttonWidth, Command1[0]->height());
    Command1[1]->setGeometry(static_cast<int>(std::lround(0.54 * f)), 0, buttonWidth, Command1[1]->height());
}

void HMSGform::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitToWidth();
}

void HMSGform::startTimerOnce()
{
    // Enabling a running timer does not start its ten seconds again.
    if (!Timer1.isActive())
        ArmTimer(Timer1, kTimeoutMs);
}

bool HMSGform::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        Init();
        startTimerOnce();
    }
    return QDialog::event(event);
}

void HMSGform::showEvent(QShowEvent* event)
{
    // A platform without window activation (offscreen) still gets its texts
    // and timer; the texts first, since they decide the window's height.
    Init();
    // Centred over the owner (or the screen when the owner is not shown).
    QRect area;
    if (parentWidget() && parentWidget()->isVisible())
        area = parentWidget()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    startTimerOnce();
    QDialog::showEvent(event);
    // The box opens with the focus on its first button, so Enter answers it.
    Command1[0]->setFocus(Qt::OtherFocusReason);
}

void HMSGform::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    auto line = [&p](QColor colour, int x1, int y1, int x2, int y2) {
        p.setPen(colour);
        p.drawLine(x1, y1, x2, y2);
    };
    // The raised border, outer lines last.
    line(QColor(80, 80, 80), 1, h - 2, w, h - 2);
    line(QColor(80, 80, 80), w - 2, 1, w - 2, h);
    line(QColor(208, 208, 208), 1, 1, w, 1);
    line(QColor(208, 208, 208), 1, 1, 1, h);
    line(QColor(16, 16, 16), 0, h - 1, w, h - 1);
    line(QColor(16, 16, 16), w - 1, 0, w - 1, h);
    line(QColor(224, 224, 224), 0, 0, w, 0);
    line(QColor(224, 224, 224), 0, 0, 0, h);
    // The title strip: a red that fades towards the right.
    const int d = Drg->height();
    for (int x = 3; x <= w - 4; ++x)
        line(QColor(std::abs(255 - x) % 256, 0, 0), x, 2, x, d);
    line(QColor(224, 224, 224), 3, d, w - 3, d);
}

bool HMSGform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Drg) {
        if (event->type() == QEvent::MouseButtonPress) {
            dragStart_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() != Qt::NoButton) {
                move(pos() + mouse->position().toPoint() - dragStart_);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HMSGform::closeWith(const QString& answer)
{
    Timer1.stop();
    answer_ = answer;
    setProperty(kTagProperty, answer);
    accept();
}

} // namespace kivora
