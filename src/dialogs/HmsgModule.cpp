/*
 * ShowAskBox replaces an empty caption with the owner's title, fills a new HMSGform with the
 * request, beeps, runs the box modally and returns its answer string.
 */
#include "dialogs/HmsgModule.h"

#include "dialogs/HMSGform.h"
#include "winsim/api/System.h"

#include <QWidget>

namespace kivora {

QString ShowAskBox(QWidget* owner, const QString& comment, const QString& caption, const QString& firstButton,
                   const QString& secondButton)
{
    const QString title = caption.isEmpty() && owner ? owner->windowTitle() : caption;
    HMSGform form(owner);
    form.setRequest(comment, title, firstButton, secondButton);
    MsgBeep(winapi::MB_ICONASTERISK);
    form.exec();
    return form.answer();
}

void MsgBeep(unsigned int kind) { winapi::MessageBeep(kind); }

} // namespace kivora
