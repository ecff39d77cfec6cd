// Compiled with the include root of input alone (tests/CMakeLists.txt): its
// own header is found, the one of the layer above is not.
#include "input/source.h"
#include "records/record_writer.h"
