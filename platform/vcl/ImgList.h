// The framework's image list.
#pragma once

#include "vcl/controls/ImageList.h"
