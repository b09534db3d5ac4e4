#pragma once
// The login password of noteentry. [Login] Pass of control.ini holds a salted
// Argon2id hash in its standard marked form "$argon2id$v=19$m=...,t=...,p=1$
// salt$hash", never the password itself. An older installation stored the
// password in the text cipher ("<@_*>..."); such a value is still accepted
// at login and replaced by a hash at once. The password is never logged or
// shown.

#include <QString>

namespace tokki::entry {

struct EntryProgram;

// The marked hash of a password; an empty text when hashing failed (the
// memory it needs could not be had).
QString HashPassword(const QString& password);
bool IsPasswordHash(const QString& stored);
// True when `typed` is the password of the stored value: a hash, or the
// cipher text of an older installation. Anything else never matches.
bool VerifyPassword(const QString& typed, const QString& stored);
// True when the stored value should be replaced by a fresh hash: the old
// cipher text, or a hash of a lower cost than the current one.
bool NeedsNewHash(const QString& stored);

// Writes [Login] Pass at once; the result is an error text, empty on success.
QString SaveLoginPassword(const QString& controlIniPath, const QString& stored);

// The login check: true when the typed text, exactly as typed, is the
// password. A stored value in an old form is then replaced by a hash and
// written at once.
bool LogIn(EntryProgram& program, const QString& typed);

// "ログインパスワードがちがっています。…": the report of a failed login.
QString WrongLoginMessage();

// The password change of the settings dialog, in the order of its checks.
enum class PasswordChangeOutcome {
    Mismatch,     // new password and its repetition differ
    WrongCurrent, // the current password is not the stored one
    TooShort,     // fewer than five characters
    NotSaved,     // control.ini could not be written; nothing changed
    Changed,
};

struct PasswordChangeResult {
    PasswordChangeOutcome outcome = PasswordChangeOutcome::Mismatch;
    QString message; // the text to show
};

PasswordChangeResult ChangeLoginPassword(EntryProgram& program, const QString& current,
                                         const QString& newPassword, const QString& repeated);

} // namespace tokki::entry
