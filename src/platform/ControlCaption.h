#pragma once
// The caption of a control: the text a button, check box, option button,
// label, frame, menu or menu item shows. Other controls have none.
class QObject;
class QString;

namespace kivora {

// Sets the caption; false when the control has no caption.
bool SetCaption(QObject& control, const QString& caption);

} // namespace kivora
