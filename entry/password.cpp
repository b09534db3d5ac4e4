#include "entry/password.h"

#include "base/basehelpers.h"
#include "base/deployment.h"
#include "base/textcipher.h"
#include "entry/entryprogram.h"
#include "platform/inifile.h"

#include <QByteArray>

#include <sodium.h>

namespace tokki::entry {
namespace {

// 40 MiB and three passes: about the work of libsodium's interactive cost
// (64 MiB, two passes) and well above the usual minimum (19 MiB, two
// passes), in a little over half its memory, so that a login never lifts
// the program's peak memory by 64 MiB. A hash stored with another cost is
// made anew at the next login.
constexpr unsigned long long kOpsLimit = 3;
constexpr size_t kMemLimit = 40ull * 1024 * 1024;

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The UTF-8 bytes of a password, wiped when they are no longer needed.
class SecretBytes {
  public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

  private:
    QByteArray bytes_;
};

// Whether `typed` is the deployment's default password, in a time that
// tells nothing of where the two differ, nor of the default's length: both
// are reduced to a digest of one size first.
bool IsDefaultPassword(const QString& typed) {
    if (!SodiumReady())
        return false;
    const SecretBytes a(typed);
    const SecretBytes b(Deployment().defaultLoginPassword);
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.data()), a.size(),
                       nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(b.data()), b.size(),
                       nullptr, 0);
    const bool same = sodium_memcmp(da, db, sizeof da) == 0;
    sodium_memzero(da, sizeof da);
    sodium_memzero(db, sizeof db);
    return same;
}

// The login password as the program holds it: the default one while
// control.ini holds none, else the stored value.
bool MatchesLoginPassword(const EntryProgram& program, const QString& typed) {
    return program.loginPasswordIsDefault ? IsDefaultPassword(typed)
                                          : VerifyPassword(typed, program.loginPassword);
}

} // namespace

QString HashPassword(const QString& password) {
    if (!SodiumReady())
        return {};
    const SecretBytes plain(password);
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, plain.data(), plain.size(), kOpsLimit, kMemLimit) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

bool VerifyPassword(const QString& typed, const QString& stored) {
    if (!IsPasswordHash(stored))
        return CheckPassword(typed, stored);
    if (!SodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const SecretBytes plain(typed);
    return crypto_pwhash_str_verify(hash.constData(), plain.data(), plain.size()) == 0;
}

bool NeedsNewHash(const QString& stored) {
    if (!IsPasswordHash(stored))
        return true;
    if (!SodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(hash.constData(), kOpsLimit, kMemLimit) != 0;
}

QString SaveLoginPassword(const QString& controlIniPath, const QString& stored) {
    platform::IniFile ini(controlIniPath);
    return ini.WriteString(QStringLiteral("Login"), QStringLiteral("Pass"), stored);
}

bool LogIn(EntryProgram& program, const QString& typed) {
    if (!MatchesLoginPassword(program, typed))
        return false;
    if (program.loginPasswordIsDefault) {
        // Hashed once, now that it was typed; stored when the program closes,
        // as a default password always was. Should hashing fail, the default
        // simply goes on applying.
        const QString hash = HashPassword(typed);
        if (!hash.isEmpty()) {
            program.loginPassword = hash;
            program.loginPasswordIsDefault = false;
        }
    } else if (NeedsNewHash(program.loginPassword)) {
        // The old form leaves control.ini now; should hashing or writing
        // fail, the old value stays and the next login tries again.
        const QString hash = HashPassword(typed);
        if (!hash.isEmpty() && SaveLoginPassword(program.ControlIniPath(), hash).isEmpty())
            program.loginPassword = hash;
    }
    return true;
}

QString WrongLoginMessage() {
    return QStringLiteral(
        "ログインパスワードがちがっています。\r\n変更したパスワードをご使用ください。"
        "\r\nプログラムを終了します。");
}

PasswordChangeResult ChangeLoginPassword(EntryProgram& program, const QString& current,
                                         const QString& newPassword, const QString& repeated) {
    const QString a = TrimBlanks(newPassword);
    const QString b = TrimBlanks(repeated);
    if (a != b)
        return {PasswordChangeOutcome::Mismatch,
                QStringLiteral("新しいパスワードの１回目と２回目が一致しません。")};
    if (!MatchesLoginPassword(program, TrimBlanks(current)))
        return {PasswordChangeOutcome::WrongCurrent,
                QStringLiteral("現在のログインパスワードを入力してください。")};
    if (a.toUcs4().size() < 5)
        return {PasswordChangeOutcome::TooShort,
                QStringLiteral("５文字以上の英数を入力してください。")};
    const QString hash = HashPassword(a);
    const QString error = hash.isEmpty() ? QStringLiteral("パスワードを暗号化できませんでした。")
                                         : SaveLoginPassword(program.ControlIniPath(), hash);
    if (!error.isEmpty())
        return {PasswordChangeOutcome::NotSaved,
                QStringLiteral(
                    "新しいパスワードを保存できませんでした。パスワードは変更されていません。"
                    "\r\n") +
                    error};
    program.loginPassword = hash;
    program.loginPasswordIsDefault = false;
    return {PasswordChangeOutcome::Changed, QStringLiteral("新しいパスワードに変更されました。")};
}

} // namespace tokki::entry
