#pragma once
// The private-file window: edits the list of files, besides the fixed
// groups, that a backup run copies. The list lives in the settings file
// (section "prvfiles": "count" and the entries "0", "1", ...), each entry a
// file's full path in its short 8.3 form; the window reads it when it opens
// and writes it whole when it closes.
#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace kivora {

class frmFileselect : public QDialog {
    Q_OBJECT
public:
    explicit frmFileselect(QWidget* owner);

    // The entries in the list's order (alphabetical without regard to case).
    std::vector<std::string> entries() const;

    QListWidget* prvlist = nullptr;
    QPushButton* Command1 = nullptr; // Add
    QPushButton* Command2 = nullptr; // Delete
    QPushButton* Command3 = nullptr; // OK

public slots:
    // However the window closes, the list goes back to the settings file.
    void done(int result) override;

private:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Form_Unload();
    void addEntry(const std::string& entry);
    bool listed(const std::string& entry) const;

    bool unloaded_ = false;
};

} // namespace kivora
