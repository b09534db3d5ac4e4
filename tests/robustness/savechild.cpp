// Saves one of the system's files over and over, switching between two
// contents, until it is killed, and writes one byte to its standard output
// after each save. The kill test starts it and kills it with SIGKILL at a
// random moment.
// In the mode "history" it is the surveyor's renewal: the record is read
// once, then saved with the other survey date each time, so that every
// save first keeps the file on disk as an earlier survey.
//   savechild data|ini|reibun|recovery|history FOLDER

#include "base/deployment.h"
#include "entry/recordworkflow.h"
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
    const char saved = 's';
    if (mode == QLatin1String("history")) {
        tokki::entry::RecordWorkflow workflow(folder, tokki::MemoKey());
        const tokki::SurveyRecord second = tokki::test::SaveRecord(true);
        const tokki::entry::ReadOutcome read =
            workflow.ReadRecord(second.insurerNumber, second.insuredNumber);
        if (read.refusal)
            return 3;
        bool next = read.data.surveyDate != second.surveyDate;
        for (;;) {
            if (!workflow.Save(tokki::test::SaveRecord(next)).written())
                return 4;
            next = !next;
            if (::write(STDOUT_FILENO, &saved, 1) != 1)
                return 1;
        }
    }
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
        if (::write(STDOUT_FILENO, &saved, 1) != 1)
            return 1;
    }
}
