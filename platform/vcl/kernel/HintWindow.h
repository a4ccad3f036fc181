// THintWindow: the small pop-up window that shows a hint text.
#pragma once

#include "vcl/kernel/CustomControl.h"

class THintWindow : public TCustomControl {
  KX_CLASS(THintWindow, TCustomControl)
public:
  explicit THintWindow(TComponent* AOwner);
  // The rectangle (at 0, 0) that the text needs, wrapped at MaxWidth.
  virtual RECT CalcHintRect(int MaxWidth, const std::string& AHint, void* AData);
  // Shows the hint at Rect (screen coordinates) without taking the focus.
  virtual void ActivateHint(RECT Rect, const std::string& AHint);
  void ReleaseHandle() { DestroyHandle(); }
  bool IsHintShowing() const;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
};
