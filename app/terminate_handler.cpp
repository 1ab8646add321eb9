// setup.exe's own terminate handler. The library's default one prints the uncaught exception's
// demangled type to stderr, which a windowed program does not have, and brings the whole
// demangler with it (about 46 KB of a 500 KB program). Defined in the program's own objects so
// the linker takes it instead of the library's.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
