// TControlActionLink: the link between a control and its action.
//
// The action calls the link's setters before it stores a changed value; the
// link passes the change on to the control as long as the control's
// property still equals the action's (IsCaptionLinked and the like), so a
// value the control set for itself is kept.
#pragma once

#include "vcl/classes/ActnList.h"

class TControl;

class TControlActionLink : public TActionLink {
  KX_CLASS(TControlActionLink, TActionLink)
public:
  explicit TControlActionLink(TControl* AClient);

  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  bool IsHintLinked() override;
  bool IsVisibleLinked() override;
  // The action runs for a click while the control has no OnClick of its own.
  bool IsOnExecuteLinked() override;
  void SetCaption(const std::string& Value) override;
  void SetEnabled(bool Value) override;
  void SetHint(const std::string& Value) override;
  void SetVisible(bool Value) override;

protected:
  ~TControlActionLink() override = default;
  // Takes AClient as the control whose properties follow the action;
  // raises EInvalidCast for an object that is not a control.
  void AssignClient(TObject* AClient) override;
  TControl* FClient = nullptr;
  // The action as a TCustomAction, or nullptr.
  TCustomAction* CustomAction() const;
};
