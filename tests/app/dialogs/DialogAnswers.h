#pragma once
// Answering the program's dialogs in tests: the message box HMSGform is
// found among the top-level windows and its button clicked; the standard
// dialogs are answered by a scripted stand-in of the dialog service.
#include "dialogs/HMSGform.h"
#include "dialogs/StandardDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kivora::testing {

// What one shown message box said, and how it was answered.
struct SeenAskBox {
    QString comment;
    QString caption;
    QString firstButton;
    QString secondButton;
    bool secondButtonShown = false;
};

// Clicks the given button (0 or 1) of each message box as it appears, in
// order; a box past the end of the list is left to its own timer.
class AskBoxAnswerer {
public:
    explicit AskBoxAnswerer(std::vector<int> buttons) : buttons_(buttons.begin(), buttons.end()) { poll(); }
    ~AskBoxAnswerer() { *alive_ = false; }
    AskBoxAnswerer(const AskBoxAnswerer&) = delete;
    AskBoxAnswerer& operator=(const AskBoxAnswerer&) = delete;

    const std::vector<SeenAskBox>& seen() const { return seen_; }

private:
    void poll()
    {
        auto alive = alive_;
        QTimer::singleShot(1, [this, alive] {
            if (!*alive)
                return;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<HMSGform*>(window);
                // Marked rather than remembered by address: the next box may
                // be made at the same address.
                if (!box || !box->isVisible() || box->property("seenByTest").toBool())
                    continue;
                box->setProperty("seenByTest", true);
                const QStringList& request = box->request();
                seen_.push_back({request.value(0), box->Label1[1]->text(), box->Command1[0]->text(),
                                 request.value(3), !box->Command1[1]->isHidden()});
                if (!buttons_.empty()) {
                    const int button = buttons_.front();
                    buttons_.pop_front();
                    if (button >= 0)
                        box->Command1[button]->click();
                }
            }
            poll();
        });
    }

    std::deque<int> buttons_;
    std::vector<SeenAskBox> seen_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The standard dialogs with given answers; records what was asked.
class ScriptedDialogs : public StandardDialogs {
public:
    ScriptedDialogs() { SetDialogs(this); }
    ~ScriptedDialogs() override { SetDialogs(nullptr); }

    std::deque<std::optional<std::string>> folders; // nullopt: Cancel
    std::deque<int> messageAnswers;                 // IDOK / IDCANCEL; IDOK when empty
    std::vector<QString> folderTitles;
    std::vector<QString> messages;
    std::vector<QString> messageTitles;
    std::vector<int> messageButtons;

    std::optional<std::string> BrowseForFolder(QWidget*, const QString& title, int) override
    {
        folderTitles.push_back(title);
        if (folders.empty())
            return std::nullopt;
        auto answer = folders.front();
        folders.pop_front();
        return answer;
    }

    int MessageBox(QWidget*, const QString& text, const QString& title, int buttons) override
    {
        messages.push_back(text);
        messageTitles.push_back(title);
        messageButtons.push_back(buttons);
        if (messageAnswers.empty())
            return IDOK;
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
};

} // namespace kivora::testing
