// Z210_Scpi: the multimeter and the generator of a Z210 device as an SCPI instrument on the network.
#include <QCoreApplication>

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "scpi/server/server_program.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        QCoreApplication app(argc, argv);
        return z210::scpi::RunServer(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "Z210_Scpi: " << e.what() << "\n";
        return 1;
    }
}
