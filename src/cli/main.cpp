#include <cstdio>
#include <cstring>

namespace {

void printUsage(std::FILE* out)
{
    std::fputs("usage: frameloom-cli --version | --help\n", out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("frameloom-cli %s\n", FRAMELOOM_VERSION);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        printUsage(stdout);
        return 0;
    }
    printUsage(stderr);
    return 2;
}
