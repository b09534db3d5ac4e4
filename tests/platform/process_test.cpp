#include "platform/process.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tokki::platform;

TEST(Process, AProgramThatCannotStartIsReported) {
    tokki::test::TempFolder folder;
    tokki::test::WriteBytes(folder.file("not a program"), "text");
    for (const QString& program : {folder.file("missing"), folder.file("not a program")}) {
        const StartResult r = StartDetached(program, {"a b", "c"});
        EXPECT_FALSE(r.ok()) << program.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
}
