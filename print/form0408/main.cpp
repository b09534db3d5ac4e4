// formprint-0408: prints the notes of one survey on form 0408, on plain
// paper or on paper with the form already printed.
#include "print/common/printprogram.h"
#include "print/form0408/form0408form.h"

int main(int argc, char** argv) {
    return tokki::print::PrintProgramMain(
        argc, argv,
        {QStringLiteral("formprint-0408"), QStringLiteral("0408様式"), QStringLiteral("form 0408")},
        [] { return std::make_unique<tokki::print::form0408::Form0408>(); });
}
