// formprint-stub: the stub form of the tests as a print program.
#include "print/common/printprogram.h"
#include "stubformform.h"

#include <memory>

int main(int argc, char** argv) {
    return tokki::print::PrintProgramMain(
        argc, argv,
        {QStringLiteral("formprint-stub"), QStringLiteral("テスト様式"),
         QStringLiteral("the tests' stub form")},
        [] { return std::make_unique<tokki::print::stubform::StubForm>(); });
}
