// TPersistent, the base of everything that Assign copies and the form files
// stream.  The class itself is declared with TObject in vcl/rtl/System.h so
// that the run-time library's own classes (TStrings) can derive from it.
#pragma once

#include "vcl/rtl/System.h"
