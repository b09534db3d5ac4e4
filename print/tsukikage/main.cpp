// formprint-tsukikage: prints the notes of one survey on the form of 月影市.
#include "print/common/printprogram.h"
#include "print/tsukikage/tsukikageform.h"

int main(int argc, char** argv) {
    return tokki::print::PrintProgramMain(
        argc, argv,
        {QStringLiteral("formprint-tsukikage"), QStringLiteral("月影市様式"),
         QStringLiteral("the city form of 月影市")},
        [] { return std::make_unique<tokki::print::tsukikage::TsukikageForm>(); });
}
