// formprint-0404: prints the notes of one survey on form 0404.
#include "print/common/printprogram.h"
#include "print/form0404/form0404form.h"

int main(int argc, char** argv) {
    return tokki::print::PrintProgramMain(
        argc, argv,
        {QStringLiteral("formprint-0404"), QStringLiteral("0404様式"), QStringLiteral("form 0404")},
        [] { return std::make_unique<tokki::print::form0404::Form0404>(); });
}
