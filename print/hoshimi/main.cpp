// formprint-hoshimi: prints the general situation and the notes of one
// survey on the city form of 星見市.
#include "print/common/printprogram.h"
#include "print/hoshimi/hoshimiform.h"

int main(int argc, char** argv) {
    return tokki::print::PrintProgramMain(
        argc, argv,
        {QStringLiteral("formprint-hoshimi"), QStringLiteral("星見市様式"),
         QStringLiteral("the city form of 星見市")},
        [] { return std::make_unique<tokki::print::hoshimi::HoshimiForm>(); });
}
