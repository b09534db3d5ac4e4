#pragma once
// A program folder for start-up tests: the delivered Data files of the app
// folder, optionally a data folder and a control.ini.

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace tokki::test {

inline const QStringList& DeliveredDataFiles() {
    static const QStringList names = {
        QStringLiteral("GunKoumoku.txt"), QStringLiteral("TextReibun.txt"),
        QStringLiteral("HPReibun.txt"), QStringLiteral("PrintForm.txt")};
    return names;
}

inline void InstallDataFiles(const QString& programFolder) {
    ASSERT_TRUE(QDir().mkpath(programFolder + "Data"));
    for (const QString& name : DeliveredDataFiles())
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOKKI_APP_DIR "/Data/") + name,
                                programFolder + "Data/" + name))
            << name.toStdString();
}

// Every file under the folder with its bytes, to show that nothing changed.
inline QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& e : entries) {
        const QString path = folder + e;
        if (QFileInfo(path).isDir()) {
            files.insert(e + "/", {});
            const auto inner = Snapshot(path + "/");
            for (auto it = inner.begin(); it != inner.end(); ++it)
                files.insert(e + "/" + it.key(), it.value());
        } else {
            files.insert(e, ReadBytes(path));
        }
    }
    return files;
}

} // namespace tokki::test
