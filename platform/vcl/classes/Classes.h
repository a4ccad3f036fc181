// The framework's Classes unit: everything non-visual in one include.
#pragma once

#include "vcl/classes/Component.h"
#include "vcl/classes/Persistent.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/classes/Collection.h"
#include "vcl/classes/Ownership.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Contnrs.h"
#include "vcl/classes/ActnList.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/FormText.h"
#include "vcl/classes/Parser.h"
