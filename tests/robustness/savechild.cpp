// Saves one of the system's files over and over, switching between two
// contents, until it is killed, and writes one byte to its standard output
// after each save. The kill test starts it and kills it with SIGKILL at a
// random moment.
//   savechild data|ini|reibun|recovery FOLDER

#include "base/deployment.h"
#include "entry/recoveryfile.h"
#include "entry/surveystore.h"
#include "platform/inifile.h"
#include "platform/textfile.h"
#include "savecontents.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLatin1(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    for (unsigned n = 1;; ++n) {
        const bool second = n % 2 == 1; // the folder starts with the first content
        if (mode == QLatin1String("data")) {
            tokki::entry::SaveSurveyData(folder, tokki::test::SaveRecord(second), tokki::MemoKey());
        } else if (mode == QLatin1String("ini")) {
            tokki::platform::IniFile(folder + QStringLiteral("control.ini"))
                .WriteString(QStringLiteral("Data"), QStringLiteral("City"),
                             tokki::test::IniCity(second));
        } else if (mode == QLatin1String("recovery")) {
            tokki::entry::RecoveryFile(folder + QStringLiteral("NinteiData"), tokki::MemoKey())
                .Write(tokki::test::RecoveryContent(second));
        } else if (mode == QLatin1String("reibun")) {
            tokki::platform::WriteTextFile(folder + QStringLiteral("Data/Reibun.txt"),
                                           tokki::test::ReibunLines(second));
        } else {
            return 2;
        }
        // The parent counts these before it picks its moment.
        const char saved = 's';
        if (::write(STDOUT_FILENO, &saved, 1) != 1)
            return 1;
    }
}
