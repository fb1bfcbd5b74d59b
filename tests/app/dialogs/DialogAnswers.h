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
#include <functional>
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

// Runs `action` once on each window with the object name as it is shown
// (a modal window the code under test opens and waits for).
class WindowAnswerer {
public:
    WindowAnswerer(QString objectName, std::function<void(QWidget*)> action)
        : objectName_(std::move(objectName)), action_(std::move(action))
    {
        poll();
    }
    ~WindowAnswerer() { *alive_ = false; }
    WindowAnswerer(const WindowAnswerer&) = delete;
    WindowAnswerer& operator=(const WindowAnswerer&) = delete;

    int seen() const { return seen_; }

private:
    void poll()
    {
        auto alive = alive_;
        QTimer::singleShot(1, [this, alive] {
            if (!*alive)
                return;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                // Marked rather than remembered by address: the next window
                // may be made at the same address.
                if (window->objectName() != objectName_ || !window->isVisible() ||
                    window->property("answeredByTest").toBool())
                    continue;
                window->setProperty("answeredByTest", true);
                ++seen_;
                action_(window);
            }
            poll();
        });
    }

    QString objectName_;
    std::function<void(QWidget*)> action_;
    int seen_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Clicks the given button (0 or 1) of each message box as it appears, in
// order; a box past the end of the list is left to its own timer.
class AskBoxAnswerer {
public:
    explicit AskBoxAnswerer(std::vector<int> buttons)
        : buttons_(buttons.begin(), buttons.end()),
          boxes_(QStringLiteral("HMSGform"), [this](QWidget* window) { answer(static_cast<HMSGform*>(window)); })
    {
    }

    const std::vector<SeenAskBox>& seen() const { return seen_; }

private:
    void answer(HMSGform* box)
    {
        const QStringList& request = box->request();
        seen_.push_back({request.value(0), box->Label1[1]->text(), box->Command1[0]->text(), request.value(3),
                         !box->Command1[1]->isHidden()});
        if (buttons_.empty())
            return;
        const int button = buttons_.front();
        buttons_.pop_front();
        if (button >= 0)
            box->Command1[button]->click();
    }

    std::deque<int> buttons_;
    std::vector<SeenAskBox> seen_;
    WindowAnswerer boxes_; // last: it may answer as soon as it is made
};

// The standard dialogs with given answers; records what was asked.
class ScriptedDialogs : public StandardDialogs {
public:
    ScriptedDialogs() { SetDialogs(this); }
    ~ScriptedDialogs() override { SetDialogs(nullptr); }

    std::deque<std::optional<std::string>> folders;                  // nullopt: Cancel
    std::deque<int> messageAnswers;                                  // IDOK / IDCANCEL / IDYES / IDNO;
                                                                     // when empty IDOK, or IDYES for MB_YESNO
    std::deque<std::optional<std::vector<std::string>>> openAnswers; // nullopt: Cancel
    std::deque<std::optional<std::string>> saveAnswers;              // nullopt: Cancel
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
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
            return buttons == MB_YESNO ? IDYES : IDOK;
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }

    std::optional<std::vector<std::string>> GetOpenFileName(QWidget*, const FileDialogRequest& request) override
    {
        openRequests.push_back(request);
        return next(openAnswers);
    }

    std::optional<std::string> GetSaveFileName(QWidget*, const FileDialogRequest& request) override
    {
        saveRequests.push_back(request);
        return next(saveAnswers);
    }

private:
    template <typename Answer>
    static std::optional<Answer> next(std::deque<std::optional<Answer>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace kivora::testing
