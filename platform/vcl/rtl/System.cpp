/*
 * Base assignment bounces from target to source and back to the target's AssignError, and name
 * paths are built by recursion through the owners.
 */
#include "vcl/rtl/System.h"

#include "vcl/rtl/SysUtils.h"

TPersistent::~TPersistent() {
  // Derived parts are already destroyed here, so the hook receives a plain TPersistent, whatever
  // class the object was.
  if (OnPersistentDestroyed) OnPersistentDestroyed(this);
}

void TPersistent::Assign(TPersistent* Source) {
  if (Source) {
    Source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  std::string sourceName = Source ? Source->ClassName() : "nil";
  throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}

std::string TPersistent::GetNamePath() {
  std::string path = ClassName();
  if (TPersistent* owner = GetOwner()) {
    std::string ownerPath = owner->GetNamePath();
    if (!ownerPath.empty()) path = ownerPath + "." + path;
  }
  return path;
}
