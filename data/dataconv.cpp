// Writes a UTF-8 text file as the system's text file: CP932 with CR LF.
// Fails when a character has no CP932 form, so that no delivered file ever
// carries a "?" in place of a character.

#include "platform/textfile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tokki_dataconv SOURCE.txt TARGET.txt\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    QByteArray bytes = source.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QStringList lines = tokki::platform::SplitLines(QString::fromUtf8(bytes));
    QString unencodable;
    const QByteArray encoded =
        tokki::platform::EncodeLines(lines, tokki::platform::TextEncoding::Ansi, &unencodable);
    if (!unencodable.isEmpty()) {
        std::fprintf(stderr, "%s: characters without a CP932 form: %s\n", argv[1],
                     unencodable.toUtf8().constData());
        return 1;
    }
    const QString error =
        tokki::platform::WriteFileAtomically(QString::fromLocal8Bit(argv[2]), encoded);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    // The writer makes a person's files private; a delivered file holds no
    // one's notes and is read by every user of a shared program folder.
    QFile::setPermissions(QString::fromLocal8Bit(argv[2]),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                              QFileDevice::WriteUser | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther);
    return 0;
}
