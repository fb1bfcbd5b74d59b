#pragma once
// How a backup or restore of the mail windows ended: done, stopped by the
// user's No, or failed with the reason to show. A step that fails stops the
// run; what it would have left half-done is undone.
#include <QString>

namespace kivora::mailbackup {

struct MailOutcome {
    enum class State { Done, Declined, Failed };
    State state = State::Done;
    QString message; // a failure's reason; or what a finished run wants known

    static MailOutcome done(QString note = {}) { return {State::Done, std::move(note)}; }
    static MailOutcome declined() { return {State::Declined, {}}; }
    static MailOutcome failed(QString why) { return {State::Failed, std::move(why)}; }
    bool isDone() const { return state == State::Done; }
};

} // namespace kivora::mailbackup
