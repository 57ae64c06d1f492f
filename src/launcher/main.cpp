// The compiler launcher's entry point.
#include <string>
#include <vector>

#include "launcher/launch.hpp"
#include "platform/platform.hpp"

int main(int argc, char** argv) {
    xlatsrc::platform::open_standard_streams();
    return xlatsrc::launch(std::vector<std::string>(argv, argv + argc));
}
