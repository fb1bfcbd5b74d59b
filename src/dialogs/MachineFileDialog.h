#pragma once
// The open-file and save-file dialogs of the system, over the machine's
// drives: a folder's sub-folders and the files its filter lets through, a
// file-name field (several names in double quotes where several files may
// be chosen) and the list of filters. Answers Windows paths of the machine.
#include "dialogs/StandardDialogs.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kivora {

class MachineFileDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };
    MachineFileDialog(QWidget* owner, Mode mode, const FileDialogRequest& request);

    // The folder listed (a Windows path; a drive root keeps its "\").
    const std::string& folder() const { return folder_; }
    void setFolder(const std::string& folder);
    // The wildcards of the filter in use ("*.dat", or "*.txt;*.log").
    const QString& patterns() const { return patterns_; }
    // What the dialog answered when it was accepted.
    const std::vector<std::string>& chosenFiles() const { return chosen_; }

    QComboBox* lookIn = nullptr; // the folder and the drives
    QPushButton* up = nullptr;
    QListWidget* entries = nullptr; // sub-folders first, then files
    QLineEdit* fileName = nullptr;
    QComboBox* fileTypes = nullptr;
    QPushButton* okButton = nullptr;

public slots:
    // Checks the names in the file-name field: a folder is opened, wildcards
    // become the filter, missing files (open) or folders (save) are refused
    // with a message; otherwise the dialog closes with the files as answer.
    void accept() override;

private:
    void buildControls();
    void fillLookIn();
    void list();
    void entryActivated(QListWidgetItem* item);
    void selectionChanged();
    // The names in the field: one name, or each name in double quotes.
    std::vector<std::string> typedNames() const;
    std::string fullPath(const std::string& name) const;
    void refuse(const QString& message);

    Mode mode_;
    bool multiSelect_;
    std::string folder_;
    QString patterns_;
    std::vector<QString> filterPatterns_;
    std::vector<std::string> chosen_;
};

} // namespace kivora
