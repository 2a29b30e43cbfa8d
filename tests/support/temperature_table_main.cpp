// Lays out the fake controller's temperature table as the program's temperature file, for trying
// the program against the fake without the kit's own table:
//     drovan_temperature_table [FILE]      (default Drovan.dat in the current folder)
// Code i reads i - 400 tenths of a degree (-40.0 to 62.3 degrees); it is no real sensor's table.
#include "support/Temperature_Table.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [FILE]\n", argv[0]);
        return 2;
    }
    const std::string path = argc == 2 ? argv[1] : "Drovan.dat";
    if (!test_support::Write_Fake_Temperature_File(path)) {
        std::fprintf(stderr, "%s cannot be written\n", path.c_str());
        return 1;
    }
    std::printf("%s: the fake controller's temperature table (1024 codes, -40.0 to 62.3 degrees)\n", path.c_str());
    return 0;
}
