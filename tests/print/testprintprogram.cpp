// A print program built on the shell with the tests' own form, so that the
// shell's start, batch and printing paths run as a real process.
#include "print/common/printprogram.h"
#include "testform.h"

int main(int argc, char** argv) {
    return tokki::print::PrintProgramMain(
        argc, argv,
        {QStringLiteral("tokki_testprint"), QStringLiteral("テスト様式"),
         QStringLiteral("the tests' form")},
        [] {
            auto form = std::make_unique<tokki::test::TestForm>();
            return std::unique_ptr<tokki::print::PrintForm>(std::move(form));
        });
}
