// formprint-hoshimi: prints the general situation and the notes of one
// survey on the city form of 星見市.
#include "print/common/printprogram.h"
#include "print/hoshimi/hoshimiform.h"

int main(int argc, char** argv) {
    return tokki::print::PrintProgramMain(
        argc, argv, [] { return std::make_unique<tokki::print::hoshimi::HoshimiForm>(); });
}
