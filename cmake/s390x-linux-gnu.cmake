# Cross-compiles for IBM Z Linux, a big-endian target; the programs run
# under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(linux_triplet s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
