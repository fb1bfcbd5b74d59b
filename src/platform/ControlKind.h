#pragma once
// Which language rule a control follows. The kind is the control's type
// name as the language walk knows it: the kControlKindProperty ("ControlKind") when the
// control carries one (compared exactly), otherwise inferred from its Qt
// class.
class QObject;

namespace kivora {

enum class ControlKind { Label, Menu, TabStrip, Toolbar, ListView, ListBox, Other };

ControlKind KindOf(const QObject& control);

} // namespace kivora
