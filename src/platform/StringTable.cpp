/*
 * Holds the program's numbered texts as one constant table of rows, each with an English text and
 * its Japanese twin, or nullptr where a row has no twin. The rows stand in ascending order of
 * number, and each number appears once. No row's number equals another row's number plus
 * kJapaneseOffset, so a twin's number never collides with a base row. Rows 3017 and 3033 carry the
 * placeholders %1 and %2 in both languages. In row 120 the english field holds the Japanese word
 * and the japanese field the English one. Half-width forms and extra blanks are kept byte for
 * byte.
 */
#include "platform/StringTable.h"

#include <iterator>

namespace kivora {

namespace {

// Texts are used exactly as they stand, blanks included; a doubled "&&" in
// a caption shows as one "&".
constexpr StringTableRow kRows[] = {
    {0, "BackUp Files", "ファイル選択"},
    {1, "BackUp Folder", "バックアップ先"},
    {2, "BackUp Option", "オプション"},
    {3, "Other", "その他"},
    {101, "File", "ﾌｧｲﾙ"},
    {102, "BackUp", "バックアップ"},
    {103, "End", "終了"},
    {104, "View", "表示"},
    {105, "Simple", "簡易"},
    {106, "Detail", "標準"},
    {107, "More", "詳細"},
    {108, "Imformation", "追加情報"},
    {109, "Tool", "ﾂｰﾙ"},
    {110, "RESTRUCT", "レジストリ再構築"},
    {111, "REGEDIT", "レジストリエディタ"},
    {112, "SYSEDIT", "システムエディタ"},
    {113, "Help", "ﾍﾙﾌﾟ"},
    {114, "Help", "ヘルプ"},
    {115, "About", "バージョン"},
    {120, "日本語", "English"},
    {150, "Option", "おまけ"},
    {151, "SystemFileChecker", "ｼｽﾃﾑﾌｧｲﾙﾁｪｯｶｰ"},
    {201, "BootDrive", "起動ドライブ"},
    {202, "Windows", "ウィンドウズ"},
    {203, "UserName", "ユーザー"},
    {204, "BackUp Files", "バックアップ  ファイル"},
    {205, "BackUp", "バックアップ"},
    {206, "END", "終了"},
    {301, "ReserveCount", "保存回数"},
    {302, "BackUpWait", "自動実行遅延時間"},
    {303, "Compress(LHA SFX)", "圧縮保存（自己解凍形式）"},
    {304, "BackUp Folder", "保存先"},
    {400, "AutoClose", "自動終了"},
    {401, "ShowMessege", "メッセージ表示"},
    {402, "AutoRun", "自動実行"},
    {403, "Futur", "未使用"},
    {450, "has not been Restruct yet.", "まだ再構築していません。"},
    {451, "Restruct is being ", "に再構築しています。"},
    {452, "Do you do Restruct of REGISTRY when it starts next time?", "次回起動時に、レジストリの再構築をしますか。"},
    {453, "RESTART NOW?", "直ちに再起動しますか。？"},
    {470, "Last Back Up", "最終バックアップ"},
    {471, "Last Restruct", "最終レジストリ  再構築 "},
    {472, "User.dat Size", "ユーザデータ  サイズ"},
    {473, "System.dat Size", "システムデータ サイズ"},
    {474, "Inifiles", "INIファイル数"},
    {475, "Windows version", "ウインドウズ    バージョン "},
    {3001, " The following backup was made in", " に以下のバックアップが作成されました｡"},
    {3002, "When there is Kivorasfx.exe, a backup is compressed.",
     "Kivorasfx.exeがある場合バックアップは、圧縮されています。"},
    {3003, "Kivorasfx.exe is selfextractfile", "Kivorasfx.exeを実行すれば自己解凍します。"},
    {3004, "Run RESTOR.BAT when backup is RESTOR ", "RESTOR.BATでバックアップを書き戻しします。"},
    {3005, "Copy allfile in repair on FD and use NT repairsetup",
     "repairディレクトリ内に修復セットがありますFDにコピーしてNTの修復に使用します。"},
    // What went wrong in a backup run or a rebuild's scheduling, told in the
    // program's message box.
    {3010, "These files were not backed up:", "次のファイルはバックアップできませんでした。"},
    {3011, "The backup list and RESTOR.BAT could not be written.",
     "バックアップの目録と RESTOR.BAT を書けませんでした。"},
    {3012, "The backup folder cannot be made:", "バックアップのフォルダーを作れません。"},
    {3013, "The backup could not be compressed. The copies are in:",
     "バックアップを圧縮できませんでした。コピーは次のフォルダーにあります。"},
    {3014, "These old backups could not be deleted:", "次の古いバックアップを削除できませんでした。"},
    {3015, "The boot drive is unknown (the registry has no \"bootdir\"). Nothing was scheduled.",
     "起動ドライブが分かりません（レジストリの \"bootdir\" がありません）。再構築は予約しませんでした。"},
    {3016, "Rdisk.exe did not start: the repair files were not backed up.",
     "Rdisk.exe を起動できませんでした。修復ファイルはバックアップしていません。"},
    {3017, "Rdisk.exe did not end within %1 s: the repair files were not backed up.",
     "Rdisk.exe が %1 秒で終わりませんでした。修復ファイルはバックアップしていません。"},
    {3030, "No file to back up was found: no backup was made.",
     "バックアップするファイルがありません。バックアップは作成していません。"},
    {3031, "The backup is not complete and was not kept. Older backups are untouched.",
     "バックアップが完全でないため残していません。以前のバックアップはそのままです。"},
    {3032, "(incomplete)", "(不完全)"},
    {3033, "The private-file list ends before its count (%1): %2 files were backed up.",
     "個別ファイルの一覧が件数 (%1) の前で終わっています。%2 個をバックアップしました。"},
    {3300, "StartUp", "ｽﾀｰﾄｱｯﾌﾟ"},
    {3301, "AutoRun", "ｵｰﾄﾗﾝ"},
    {3302, "AutoRun && Close", "ｵｰﾄﾗﾝ&&ｸﾛｰｽﾞ"},
    {3303, "Start", "ｽﾀｰﾄ"},
    {3590, "BackUp List", "バックアップリスト"},
    {9999, "OK", "OK"},
    {10000, " ", "  "},
    {10001, "Netscape backup", nullptr},
    {10002, "OutlookEx backup", nullptr},
};

} // namespace

// Returns a view over the static array itself, so the span stays valid for the whole run and gives
// the rows in the table's order. Numbers leave gaps, so a lookup by number has to search the rows
// rather than index them.
std::span<const StringTableRow> StringTableRows() { return {std::begin(kRows), std::end(kRows)}; }

} // namespace kivora
