#pragma once
// The program's own message box: ShowAskBox asks a question (or shows a
// notice) in HMSGform and answers which button closed it.
#include <QString>

class QWidget;

namespace kivora {

// "0" first button, "1" second button, "3" closed by the box's own timer
// after ten seconds (also the answer when the box is closed any other way).
// Callers compare with "0": only the first button means yes.
inline const QString kAskFirstButton = QStringLiteral("0");
inline const QString kAskSecondButton = QStringLiteral("1");
inline const QString kAskTimedOut = QStringLiteral("3");

// Shows the box modally over `owner` (the main window) and waits for it to
// close. An empty caption takes the owner's caption; an empty second button
// text gives a box with one button. Sounds the information beep first.
QString ShowAskBox(QWidget* owner, const QString& comment, const QString& caption, const QString& firstButton,
                   const QString& secondButton);

// Sounds the system sound of the given kind (64: the information sound).
void MsgBeep(unsigned int kind);

} // namespace kivora
