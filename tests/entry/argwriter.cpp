// A stand-in print program for the launch tests: writes its arguments, one a
// line, to "args.txt" beside itself, complete or not at all.
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    std::string folder(self, static_cast<size_t>(n));
    folder.erase(folder.rfind('/') + 1);
    const std::string partial = folder + "args.txt.part";
    {
        std::ofstream out(partial, std::ios::binary);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    return std::rename(partial.c_str(), (folder + "args.txt").c_str()) == 0 ? 0 : 1;
}
