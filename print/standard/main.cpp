// stdprint: prints the notes of one survey on the standard form.
#include "print/common/printprogram.h"
#include "print/standard/standardform.h"

int main(int argc, char** argv) {
    return tokki::print::PrintProgramMain(
        argc, argv,
        {QStringLiteral("stdprint"), QStringLiteral("標準様式"),
         QStringLiteral("the standard form")},
        [] { return std::make_unique<tokki::print::standard::StandardForm>(); });
}
