// Compiled by the include-boundary tests (CMakeLists.txt beside it) with
// PROBED_HEADER naming the header to reach.
#include PROBED_HEADER
