// TGraphicsObject: the base of fonts, pens and brushes.
//
// Each keeps its description and makes its GDI handle on demand; any
// effective change drops the handle (it is made again when next needed) and
// fires OnChange once.
#pragma once

#include "vcl/classes/Persistent.h"
#include "vcl/rtl/System.h"

class TGraphicsObject : public TPersistent {
  KX_CLASS(TGraphicsObject, TPersistent)
public:
  TNotifyEvent OnChange;

  // Whether a handle exists now (without making one).
  virtual bool HandleAllocated() const = 0;

protected:
  // Drops the handle and fires OnChange with this object as Sender.
  virtual void Changed();
  virtual void FreeHandle() = 0;
};
