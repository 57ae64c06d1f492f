// The compiler launcher's entry point.
#include <string>
#include <vector>

#include "launcher/launch.hpp"

int main(int argc, char** argv) {
    return xlatsrc::launch(std::vector<std::string>(argv, argv + argc));
}
