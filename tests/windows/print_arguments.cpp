// Prints the arguments the sensor programs see, each in brackets, so that a
// test can start it with an exact raw command line and compare the split.
#include <cstdio>

#include "platform/platform.h"

int main(int argc, char** argv) {
    for (const std::string& argument : platform::arguments(argc, argv)) std::printf("[%s]", argument.c_str());
    std::printf("\n");
    return 0;
}
