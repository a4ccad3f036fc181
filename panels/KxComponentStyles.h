// KxComponentStyles: the style components an application drops on a form
// and names as the CustomStyle of a panel group or a panel.
//
// - TKxCustomComponentStyle: every setting editable and stored with the form.
// - TKxKorvexComponentStyle: the house look (blue frame, white bold caption
//   on a stretched picture header, white body), animated.
// - TKxXPComponentStyle: the explorer bar task pane of the system's visual
//   style while themes are on; its own button pictures when they are off.
//   It follows a theme switch as soon as a client asks (UpdateStyleData).
#pragma once

#include "panels/KxPanelStyles.h"

class TKxCustomComponentStyle : public TKxGroupBaseStyle {
  KX_CLASS(TKxCustomComponentStyle, TKxGroupBaseStyle)
public:
  explicit TKxCustomComponentStyle(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TKxPanelStyleWrapper* Panels() const { return FPanelsWrapper; }
  void SetPanels(TKxPanelStyleWrapper* Value) { FPanelsWrapper->Assign(Value); }

protected:
  ~TKxCustomComponentStyle() override;

private:
  TKxPanelStyleWrapper* FPanelsWrapper;
};

// A style whose only published settings are those of its animation.
class TKxCustomAnimatedComponentStyle : public TKxGroupBaseStyle {
  KX_CLASS(TKxCustomAnimatedComponentStyle, TKxGroupBaseStyle)
public:
  explicit TKxCustomAnimatedComponentStyle(TComponent* AOwner) : TKxGroupBaseStyle(AOwner) {}
  static void DeclareProperties(TPropertyList& p);

  TKxPanelAnimationStyle* GetAnimationStyle() const { return Animation(); }
  void SetAnimationStyle(TKxPanelAnimationStyle* Value) { Animation()->Assign(Value); }

protected:
  ~TKxCustomAnimatedComponentStyle() override = default;
};

class TKxKorvexComponentStyle : public TKxCustomAnimatedComponentStyle {
  KX_CLASS(TKxKorvexComponentStyle, TKxCustomAnimatedComponentStyle)
public:
  // Raises EResNotFound when the library's pictures are missing.
  explicit TKxKorvexComponentStyle(TComponent* AOwner);
  TImageList* ButtonImages() const { return FButtonImages; }

protected:
  ~TKxKorvexComponentStyle() override = default;

private:
  void LoadImages();
  TImageList* FButtonImages;
};

class TKxXPComponentStyle : public TKxCustomAnimatedComponentStyle {
  KX_CLASS(TKxXPComponentStyle, TKxCustomAnimatedComponentStyle)
public:
  explicit TKxXPComponentStyle(TComponent* AOwner);
  TImageList* ButtonImages() const { return FButtonImages; }

  // Not while designing or being destroyed; otherwise whether the system's
  // visual styles are on.
  bool StyleEnabled() override;
  bool StyledElementEnabled(int Index) override;
  TObject* GetObjectStyleElement(int Index) override;
  // Reloads the pictures for the current theme state; 0.
  int UpdateStyleData(int Index) override;

protected:
  ~TKxXPComponentStyle() override;

private:
  void LoadImages();
  void LoadThemedImages();
  void LoadClassicImages();
  TImageList* FButtonImages;
  TBitmap* FGroupBitmap;
};
