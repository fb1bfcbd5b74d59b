/*
 * Implements an Open or Save As dialog over the simulated Windows file functions, keeping entry
 * names as code-page bytes in item data. setFolder normalises a path and only when it names an
 * existing folder refills the Look-in chain and the list. list shows sub-folders first, then the
 * files that match the current type's patterns. The name field feeds accept: typedNames splits it
 * into one or several quoted names, and fullPath resolves each one against folder_. accept then
 * either moves to a folder or filter, refuses with a message, or stores the paths in chosen_ and
 * closes.
 */
#include "dialogs/MachineFileDialog.h"

#include "platform/CodePageText.h"
#include "platform/QtText.h"
#include "platform/WindowsPath.h"
#include "winsim/api/Files.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace kivora {
namespace {

// The bytes are kept so that entryActivated joins the exact name from FindFiles, not a conversion
// back from the shown text.
constexpr int kNameRole = Qt::UserRole;       // the entry's name as code-page bytes
constexpr int kFolderRole = Qt::UserRole + 1; // true for a sub-folder

bool isFolder(const std::string& path)
{
    // A path whose attributes cannot be read counts as neither folder nor file.
    const auto attributes = winapi::GetFileAttributesA(path.c_str());
    return attributes != winapi::INVALID_FILE_ATTRIBUTES && (attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

bool isFile(const std::string& path)
{
    const auto attributes = winapi::GetFileAttributesA(path.c_str());
    return attributes != winapi::INVALID_FILE_ATTRIBUTES && !(attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

QByteArray bytes(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }
std::string fromBytes(const QByteArray& data)
{
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

// "description|pattern|description|pattern" as pairs; a filter without
// pairs shows every file.
std::vector<std::pair<QString, QString>> filterPairs(const QString& filter)
{
    std::vector<std::pair<QString, QString>> pairs;
    const QStringList parts = filter.split(u'|');
    // A description without a pattern is dropped: "Text|*.txt|All" has three parts and keeps only
    // the pair (Text, *.txt).
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1].trimmed());
    if (pairs.empty())
        pairs.emplace_back(QStringLiteral("All files (*.*)"), QStringLiteral("*.*"));
    return pairs;
}

bool hasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

} // namespace

MachineFileDialog::MachineFileDialog(QWidget* owner, Mode mode, const FileDialogRequest& request)
    : QDialog(owner), mode_(mode), multiSelect_(request.multiSelect && mode == Mode::Open)
{
    setObjectName(mode == Mode::Open ? QStringLiteral("GetOpenFileName") : QStringLiteral("GetSaveFileName"));
    const QString ownTitle = mode == Mode::Open ? QStringLiteral("Open") : QStringLiteral("Save As");
    setWindowTitle(request.title.isEmpty() ? ownTitle : request.title);
    setModal(true);
    buildControls();

    for (const auto& [description, pattern] : filterPairs(request.filter)) {
        fileTypes->addItem(description);
        filterPatterns_.push_back(pattern);
    }
    // filterIndex counts from 1. It is clamped so that 0 picks the first type and an index that is
    // too large picks the last; there is at least one type, because filterPairs never returns an
    // empty list.
    const int index = std::clamp(request.filterIndex, 1, fileTypes->count()) - 1;
    fileTypes->setCurrentIndex(index);
    patterns_ = filterPatterns_[static_cast<std::size_t>(index)];
    connect(fileTypes, &QComboBox::activated, this, [this](int chosen) {
        patterns_ = filterPatterns_[static_cast<std::size_t>(chosen)];
        list();
    });

    fileName->setText(ToQt(request.fileName));
    // A missing initial folder falls back to C:\. If that is missing too, setFolder ignores it and
    // the list stays empty.
    setFolder(isFolder(request.initialFolder) ? request.initialFolder : std::string("C:\\"));
    resize(420, 320);
}

void MachineFileDialog::buildControls()
{
    auto* grid = new QGridLayout(this);
    lookIn = new QComboBox(this);
    lookIn->setObjectName(QStringLiteral("lookIn"));
    up = new QPushButton(QStringLiteral("Up"), this);
    up->setObjectName(QStringLiteral("up"));
    entries = new QListWidget(this);
    entries->setObjectName(QStringLiteral("entries"));
    // The initialiser list has already set multiSelect_ before buildControls runs; it is true only
    // in Open mode.
    entries->setSelectionMode(multiSelect_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    fileName = new QLineEdit(this);
    fileName->setObjectName(QStringLiteral("fileName"));
    fileTypes = new QComboBox(this);
    fileTypes->setObjectName(QStringLiteral("fileTypes"));
    okButton = new QPushButton(mode_ == Mode::Open ? QStringLiteral("Open") : QStringLiteral("Save"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));

    grid->addWidget(new QLabel(mode_ == Mode::Open ? QStringLiteral("Look in:") : QStringLiteral("Save in:"), this), 0,
                    0);
    grid->addWidget(lookIn, 0, 1);
    grid->addWidget(up, 0, 2);
    grid->addWidget(entries, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("File name:"), this), 2, 0);
    grid->addWidget(fileName, 2, 1);
    grid->addWidget(okButton, 2, 2);
    grid->addWidget(
        new QLabel(mode_ == Mode::Open ? QStringLiteral("Files of type:") : QStringLiteral("Save as type:"), this), 3,
        0);
    grid->addWidget(fileTypes, 3, 1);
    grid->addWidget(cancel, 3, 2);

    // OK goes through this class's accept, which checks the names; Cancel closes straight away.
    connect(okButton, &QPushButton::clicked, this, &MachineFileDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(up, &QPushButton::clicked, this, [this] {
        const std::string parent = ParentFolder(folder_);
        // At the top of the chain ParentFolder yields empty, and Up does nothing.
        if (!parent.empty())
            setFolder(parent);
    });
    connect(lookIn, &QComboBox::activated, this,
            [this](int index) { setFolder(fromBytes(lookIn->itemData(index).toByteArray())); });
    connect(entries, &QListWidget::itemActivated, this, &MachineFileDialog::entryActivated);
    connect(entries, &QListWidget::itemSelectionChanged, this, &MachineFileDialog::selectionChanged);
}

void MachineFileDialog::setFolder(const std::string& folder)
{
    const std::string resolved = ResolveDots(folder);
    // A drive root keeps its first two characters plus a backslash, and any other folder loses a
    // trailing one, so folder_ has the single spelling that findData below matches.
    const std::string wanted =
        IsDriveRoot(resolved) ? resolved.substr(0, 2) + "\\" : WithoutTrailingBackslash(resolved);
    if (!isFolder(wanted))
        return;
    folder_ = wanted;
    fillLookIn();
    list();
}

// Every drive, with the folders from the drive down to the one listed.
void MachineFileDialog::fillLookIn()
{
    lookIn->clear();
    std::vector<std::string> chain;
    // chain lists the folder and its ancestors, root first: for C:\a\b it is C:\, C:\a, C:\a\b.
    for (std::string at = folder_; !at.empty(); at = ParentFolder(at))
        chain.insert(chain.begin(), at);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        if (!isFolder(root))
            continue;
        const bool ours = UpperAscii(root) == UpperAscii(chain.front());
        // Other drives add only their root. The current drive adds its whole chain, indented three
        // spaces per level, with only the last piece shown below the root.
        for (std::size_t depth = 0; depth < (ours ? chain.size() : 1); ++depth) {
            const std::string& path = ours ? chain[depth] : root;
            lookIn->addItem(QString(static_cast<qsizetype>(depth * 3), u' ') +
                                ToQt(depth == 0 ? path : LastPathPiece(path)),
                            bytes(path));
        }
    }
    lookIn->setCurrentIndex(lookIn->findData(bytes(folder_)));
}

void MachineFileDialog::list()
{
    entries->clear();
    const auto folderMask =
        winapi::FILE_ATTRIBUTE_DIRECTORY | winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM;
    for (const auto& entry : winapi::FindFiles(JoinPath(folder_, "*.*"), folderMask)) {
        // The first pass lists every sub-folder whatever the filter, skipping "." and "..".
        if (!(entry.attributes & winapi::FILE_ATTRIBUTE_DIRECTORY) || entry.name == "." || entry.name == "..")
            continue;
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), ToQt(entry.name), entries);
        item->setData(kNameRole, bytes(entry.name));
        item->setData(kFolderRole, true);
    }
    // Hidden and system files are shown too: the registry files are both.
    std::vector<std::string> names;
    for (const QString& pattern : patterns_.split(u';', Qt::SkipEmptyParts)) {
        const auto fileMask = winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM;
        for (const auto& entry : winapi::FindFiles(JoinPath(folder_, FromQt(pattern.trimmed())), fileMask)) {
            if (!(entry.attributes & winapi::FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(entry.name);
        }
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    // A file that matches more than one pattern, such as a.txt for "*.txt;a.*", is found twice;
    // sorting brings the copies together so that unique keeps one.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const auto& name : names) {
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileIcon), ToQt(name), entries);
        item->setData(kNameRole, bytes(name));
        item->setData(kFolderRole, false);
    }
}

void MachineFileDialog::entryActivated(QListWidgetItem* item)
{
    const std::string name = fromBytes(item->data(kNameRole).toByteArray());
    // Activating a folder enters it. Activating a file chooses it through accept, exactly as if
    // its name had been typed.
    if (item->data(kFolderRole).toBool()) {
        setFolder(JoinPath(folder_, name));
        return;
    }
    fileName->setText(ToQt(name));
    accept();
}

// The chosen files' names go into the name field, each in quotes when
// there are several.
void MachineFileDialog::selectionChanged()
{
    QStringList names;
    for (int i = 0; i < entries->count(); ++i) {
        const QListWidgetItem* item = entries->item(i);
        if (item->isSelected() && !item->data(kFolderRole).toBool())
            names << item->text();
    }
    if (names.size() == 1)
        fileName->setText(names.front());
    else if (names.size() > 1)
        fileName->setText(u'"' + names.join(QStringLiteral("\" \"")) + u'"');
}

std::vector<std::string> MachineFileDialog::typedNames() const
{
    const QString text = fileName->text().trimmed();
    std::vector<std::string> names;
    // Without quotes the whole trimmed text is one name, even when it contains spaces.
    if (!text.contains(u'"')) {
        if (!text.isEmpty())
            names.push_back(FromQt(text));
        return names;
    }
    const QStringList parts = text.split(u'"');
    // Splitting on quotes puts the quoted text at odd indices: "a" "b" gives ["", "a", " ", "b",
    // ""].
    for (qsizetype i = 1; i < parts.size(); i += 2) { // the parts inside quotes
        if (!parts[i].trimmed().isEmpty())
            names.push_back(FromQt(parts[i].trimmed()));
    }
    return names;
}

std::string MachineFileDialog::fullPath(const std::string& name) const
{
    // An absolute name resolves on its own. A drive root keeps its drive plus a backslash. A
    // leading backslash is relative to the current drive: with folder_ C:\x, "\y" gives C:\y.
    // Anything else is joined to folder_.
    if (IsAbsolutePath(name))
        return ResolveDots(name);
    if (IsDriveRoot(name))
        return name.substr(0, 2) + "\\";
    if (name.rfind('\\', 0) == 0)
        return ResolveDots(folder_.substr(0, 2) + name);
    return ResolveDots(JoinPath(folder_, name));
}

void MachineFileDialog::refuse(const QString& message) { Dialogs().MessageBox(this, message, windowTitle(), MB_OK); }

void MachineFileDialog::accept()
{
    const std::vector<std::string> names = typedNames();
    if (names.empty())
        return;
    // A single name may navigate instead of choosing: a pattern changes the filter and a folder is
    // entered, and in both cases the dialog stays open.
    if (names.size() == 1) {
        const std::string path = fullPath(names.front());
        if (hasWildcard(names.front())) {
            // A pattern typed as name filters the list, as the system's dialog does.
            setFolder(ParentFolder(path));
            // The typed pattern replaces patterns_ without changing the type box, until another
            // type is activated.
            patterns_ = ToQt(LastPathPiece(path));
            list();
            fileName->clear();
            return;
        }
        if (isFolder(path)) {
            setFolder(path);
            fileName->clear();
            return;
        }
    } else if (!multiSelect_) {
        refuse(QStringLiteral("Only one file can be chosen here."));
        return;
    }
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        const std::string path = fullPath(name);
        // One bad name refuses the whole choice; chosen_ is set only when every name passes.
        if (mode_ == Mode::Open && !isFile(path)) {
            refuse(ToQt(name) + QStringLiteral("\nFile not found.\nCheck the file name and try again."));
            return;
        }
        // Save needs an existing parent folder and a path that does not end in a backslash; the
        // file itself need not exist yet.
        if (mode_ == Mode::Save && (EndsWithBackslash(path) || !isFolder(ParentFolder(path)))) {
            refuse(ToQt(name) + QStringLiteral("\nPath not found.\nCheck the path and try again."));
            return;
        }
        paths.push_back(path);
    }
    chosen_ = paths;
    QDialog::accept();
}

} // namespace kivora
