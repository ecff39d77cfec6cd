// Compiled with the include roots that one library builds with, and no
// other (tests/CMakeLists.txt): its own header is found, the header of a
// library it must not see is not, so a breach of the layers fails to build.
#include KIRVEL_OWN
#include KIRVEL_FORBIDDEN
