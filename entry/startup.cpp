#include "entry/startup.h"

#include "base/deployment.h"
#include "base/workfolder.h"
#include "entry/password.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace tokki::entry {
namespace {

const QString kMainForm = QStringLiteral("MainForm");

QString WithSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString EndMessage(const QString& first) {
    return first + QStringLiteral("\r\nプログラムを終了します。");
}

// What this start made, taken back when a later check ends it, so that a
// failed start leaves the folders as it found them. The next start then
// makes them again, with their messages and the password reset.
class StartupUndo {
  public:
    QStringList madeFolders; // outermost first
    QString madeFile;
    bool keep = false;
    ~StartupUndo() {
        if (keep)
            return;
        if (!madeFile.isEmpty())
            QFile::remove(madeFile);
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir().rmdir(*it); // only while it is still empty
    }
};

// One folder, the user's alone whatever the umask: the folders hold a
// person's notes and the login password's hash.
bool MakeOnePrivateFolder(const QString& folder) {
    return ::mkdir(QFile::encodeName(folder).constData(), platform::kPrivateFolderMode) == 0;
}

// The user's own folder is that user's alone. An older version made it, and
// everything in it, open to every local user to read; one change of the top
// folder's mode closes all of it, whatever the files below say. Only a
// folder of the user's own is changed; a link is never followed.
void KeepUserFolderPrivate(const QString& folder) {
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if ((st.st_mode & 077) != 0)
        ::chmod(path.constData(), st.st_mode & 0700);
}

// Makes the folder and the missing folders above it, noting each one made.
bool MakeFolders(const QString& folder, StartupUndo& undo) {
    QStringList missing;
    for (QString f = QDir::cleanPath(folder); !QFileInfo(f).exists();) {
        missing.prepend(f);
        const QString parent = QFileInfo(f).path();
        if (parent == f)
            break;
        f = parent;
    }
    for (const QString& f : missing) {
        if (!MakeOnePrivateFolder(f))
            return false;
        undo.madeFolders << f;
    }
    return QFileInfo(folder).isDir();
}

// In the user's own folder a message that makes something says where.
QString WithPlace(const QString& message, bool inUserFolder, const QString& path) {
    if (!inUserFolder)
        return message;
    return message + QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
}

bool LoadList(const QString& path, QStringList* lines, platform::TextEncoding* encoding = nullptr) {
    const platform::TextReadResult r = platform::ReadTextFile(path);
    if (!r.ok())
        return false;
    *lines = r.lines;
    if (encoding)
        *encoding = r.encoding;
    return true;
}

} // namespace

MainWindowSettings DefaultSettings(const QSize& workArea) {
    MainWindowSettings s;
    s.left = (workArea.width() - kDesignWidth) / 2;
    s.top = (workArea.height() - kDesignHeight) / 2;
    return s;
}

MainWindowSettings ReadSettings(const QString& controlIniPath, const QSize& workArea,
                                const QString& currentLoginPassword) {
    const platform::IniFile ini(controlIniPath);
    MainWindowSettings s = DefaultSettings(workArea);
    s.top = ini.ReadInteger(kMainForm, QStringLiteral("Top"), s.top);
    s.left = ini.ReadInteger(kMainForm, QStringLiteral("Left"), s.left);
    s.width = ini.ReadInteger(kMainForm, QStringLiteral("Width"), s.width);
    s.height = ini.ReadInteger(kMainForm, QStringLiteral("Height"), s.height);
    s.osCheckOff = ini.ReadBool(QStringLiteral("OSCheck"), QStringLiteral("off"), false);
    s.loginPassword =
        ini.ReadString(QStringLiteral("Login"), QStringLiteral("Pass"), currentLoginPassword);
    s.city = ini.ReadString(QStringLiteral("Data"), QStringLiteral("City"), s.city);
    s.printForm = ini.ReadString(QStringLiteral("Print"), QStringLiteral("Form"), s.printForm);
    return s;
}

QString WriteSettings(const QString& controlIniPath, const MainWindowSettings& s) {
    platform::IniFile ini(controlIniPath);
    const QString errors[] = {
        ini.WriteInteger(kMainForm, QStringLiteral("Top"), s.top),
        ini.WriteInteger(kMainForm, QStringLiteral("Left"), s.left),
        ini.WriteInteger(kMainForm, QStringLiteral("Width"), s.width),
        ini.WriteInteger(kMainForm, QStringLiteral("Height"), s.height),
        ini.WriteBool(QStringLiteral("OSCheck"), QStringLiteral("off"), s.osCheckOff),
        // No password to store (the default one, never hashed): the key is
        // left as it is, so that the default goes on applying.
        s.loginPasswordIsDefault
            ? QString()
            : ini.WriteString(QStringLiteral("Login"), QStringLiteral("Pass"), s.loginPassword),
        ini.WriteString(QStringLiteral("Data"), QStringLiteral("City"), s.city),
        ini.WriteString(QStringLiteral("Print"), QStringLiteral("Form"), s.printForm),
    };
    for (const QString& e : errors)
        if (!e.isEmpty())
            return e;
    return {};
}

QStringList PrintFormNames(const QStringList& printForms) {
    QStringList names;
    for (const QString& line : printForms) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma > 0)
            names << line.left(comma);
    }
    return names;
}

StartupResult RunFormCreate(EntryProgram& program, const QString& programFolder,
                            const QSize& workArea, const DriveProbe& driveOf,
                            const QString& workFolder) {
    using platform::ShowMessage;
    StartupResult result;
    const QString folder = WithSlash(programFolder);
    const QString work = workFolder.isEmpty() ? folder : WithSlash(workFolder);
    const bool inUserFolder = work != folder;
    StartupUndo undo;
    if (inUserFolder)
        KeepUserFolderPrivate(work);

    // A program on a CD or DVD could keep neither its data nor its settings.
    const platform::DriveInfo drive = driveOf(folder);
    if (drive.optical) {
        ShowMessage(QStringLiteral("Drive ") + drive.mountPoint +
                        QStringLiteral("\r\nこのプログラムはCD-ROMまたはCD-Rから起動されています。"
                                       "\r\nこのままの使用はできません。終了します。"),
                    platform::MessageKind::Error);
        return result;
    }

    EntryProgram loaded;
    loaded.programFolder = folder;
    loaded.deliveredDataFolder = DeliveredDataFolder(folder);
    loaded.workFolder = work;
    const QString iniPath = loaded.ControlIniPath();

    // Making the data folder resets the login password to the initial one.
    // It is stored only once the whole start has succeeded.
    bool resetPassword = false;
    const QString dataFolder = work + QStringLiteral("NinteiData");
    if (!QFileInfo(dataFolder).isDir()) {
        ShowMessage(WithPlace(QStringLiteral("データ保存用フォルダを作成します。"), inUserFolder,
                              dataFolder));
        // Beside the programs the folder is made one level deep, as it always
        // was; the user's own folder is made with it.
        const bool made =
            inUserFolder ? MakeFolders(dataFolder, undo) : MakeOnePrivateFolder(dataFolder);
        if (!made) {
            ShowMessage(
                EndMessage(WithPlace(QStringLiteral("データ保存用フォルダが作成できませんでした。"),
                                     inUserFolder, dataFolder)),
                platform::MessageKind::Error);
            return result;
        }
        if (!inUserFolder)
            undo.madeFolders << dataFolder;
        resetPassword = true;
    }

    // The default password applies only when control.ini holds none. It is
    // not hashed here (hashing takes a noticeable moment): the login compares
    // with it and hashes what was typed. The initial password is hashed now,
    // as it is stored with the new data folder.
    const platform::IniFile ini(iniPath);
    const bool storedPassword = ini.ValueExists(QStringLiteral("Login"), QStringLiteral("Pass"));
    QString password;
    if (resetPassword) {
        password = HashPassword(Deployment().initialLoginPassword);
        if (password.isEmpty()) {
            ShowMessage(EndMessage(QStringLiteral("ログインパスワードを準備できませんでした。")),
                        platform::MessageKind::Error);
            return result;
        }
    }
    result.settings = ReadSettings(iniPath, workArea, password);
    if (resetPassword)
        result.settings.loginPassword = password;
    result.settings.loginPasswordIsDefault = !resetPassword && !storedPassword;

    const QString userExamples = loaded.UserExamplesPath();
    if (!QFileInfo::exists(userExamples)) {
        ShowMessage(
            WithPlace(QStringLiteral("ユーザーの例文を登録する「Reibun.txt」を作成します。"),
                      inUserFolder, userExamples));
        if ((!inUserFolder || MakeFolders(QFileInfo(userExamples).path(), undo)) &&
            platform::CopyTextFile(loaded.DataFilePath(QStringLiteral("HPReibun.txt")),
                                   userExamples)
                .isEmpty())
            undo.madeFile = userExamples;
    }

    const QString itemFile = loaded.DataFilePath(QStringLiteral("GunKoumoku.txt"));
    const QString textFile = loaded.DataFilePath(QStringLiteral("TextReibun.txt"));
    const QString formFile = loaded.DataFilePath(QStringLiteral("PrintForm.txt"));
    for (const QString& path : {itemFile, textFile, formFile, userExamples}) {
        if (!QFileInfo(path).isFile()) {
            ShowMessage(EndMessage(QStringLiteral("必要なデータファイルが見つかりません。")),
                        platform::MessageKind::Error);
            return result;
        }
    }

    QStringList itemLines;
    if (!LoadList(itemFile, &itemLines) || !LoadList(textFile, &loaded.textExamples) ||
        !LoadList(userExamples, &loaded.userExamples, &loaded.userExamplesEncoding) ||
        !LoadList(formFile, &loaded.printForms)) {
        ShowMessage(EndMessage(QStringLiteral("データファイルの読み込みに失敗しました。")),
                    platform::MessageKind::Error);
        return result;
    }
    loaded.itemTable = ItemTable(itemLines);

    if (resetPassword) {
        const QString error = SaveLoginPassword(iniPath, password);
        if (!error.isEmpty()) {
            ShowMessage(
                EndMessage(QStringLiteral("ログインパスワードを保存できませんでした。\r\n") +
                           error),
                platform::MessageKind::Error);
            return result;
        }
    }

    loaded.loginPassword = result.settings.loginPassword;
    loaded.loginPasswordIsDefault = result.settings.loginPasswordIsDefault;
    loaded.osCheckOff = result.settings.osCheckOff;
    loaded.screenPxPerMm = program.screenPxPerMm;
    program = std::move(loaded);
    result.printFormNames = PrintFormNames(program.printForms);
    result.goOn = true;
    undo.keep = true;
    return result;
}

} // namespace tokki::entry
