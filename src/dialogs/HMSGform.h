#pragma once
// The program's message box window: frameless, with a drawn raised border,
// a red title strip that carries the caption and drags the window, a
// centred comment, one or two buttons, and a timer that closes it after ten
// seconds. Loaded afresh for each request by ShowAskBox (HmsgModule).
#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace kivora {

class HMSGform : public QDialog {
    Q_OBJECT
public:
    explicit HMSGform(QWidget* owner);

    // The request: comment, caption, first button, second button. Also kept
    // packed in the window's Tag ("comment,caption,first,second") as the
    // window has always carried it; the texts themselves travel apart, so a
    // "," inside one of them is shown as it is.
    void setRequest(const QString& comment, const QString& caption, const QString& firstButton,
                    const QString& secondButton);
    // The four texts as given.
    const QStringList& request() const { return request_; }
    // "0", "1", "3" (see ShowAskBox).
    QString answer() const { return answer_; }

    QTimer Timer1;
    QFrame* Frame1 = nullptr;
    std::array<QPushButton*, 2> Command1{};
    std::array<QLabel*, 4> Label1{};
    QLabel* Drg = nullptr;
    QLabel* Labeltavi = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Init();
    void fitToWidth();
    void fitComment();
    void closeWith(const QString& answer);
    void startTimerOnce();

    QStringList request_;
    QString answer_;
    QPoint dragStart_;
};

} // namespace kivora
