// The fake controller on its own: opens a pseudo-terminal, prints the path of its slave side
// (the program's port name) and answers until interrupted (SIGINT or SIGTERM).
#include "support/Fake_Controller.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t Stop_Requested = 0;
void On_Signal(int) { Stop_Requested = 1; }
} // namespace

int main(int argc, char** argv)
{
    test_support::Fake_Identity id;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0)
            id.Generation = test_support::Fake_Generation::List;
        else if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc)
            id.Version = argv[++i];
        else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            id.Name = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--list] [--version X.YY] [--name NAME]\n", argv[0]);
            return 2;
        }
    }
    std::signal(SIGINT, On_Signal);
    std::signal(SIGTERM, On_Signal);
    test_support::Fake_Controller controller(id);
    if (!controller.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    controller.Start();
    std::printf("%s\n", controller.Port_Path().c_str());
    std::fflush(stdout);
    while (!Stop_Requested)
        ::usleep(100000);
    controller.Stop();
    std::printf("%zu frames answered\n", controller.Exchange_Count());
    return 0;
}
