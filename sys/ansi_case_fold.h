// Letter case folded as the system's profile functions see it: each byte of the ANSI code page
// through its Unicode character. Built once; the installer's setup.inf reader uses it.
#pragma once

#include "inf/case_fold.h"

namespace sys {

const CaseFold& AnsiCaseFold();

}  // namespace sys
