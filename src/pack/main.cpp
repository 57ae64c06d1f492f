// The entry point of xlatsrc-pack.
#include <cstdio>
#include <string>
#include <vector>

#include "pack/command.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    return xlatsrc::run_pack_command(args, stdout, stderr);
}
