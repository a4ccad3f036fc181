// TDemoBanner: a flat coloured strip with its caption at the left, drawn by
// the demo itself on top of the form.
#pragma once

#include "vcl/kernel/CustomControl.h"

class TDemoBanner : public TCustomControl {
  KX_CLASS(TDemoBanner, TCustomControl)
public:
  explicit TDemoBanner(TComponent* AOwner);
  void Dispatch(TMessage& Message) override;

protected:
  ~TDemoBanner() override = default;
  void Paint() override;
};
