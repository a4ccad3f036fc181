// KxStyles: how a style component reaches the controls it paints.
//
// A style (TKxComponentStyle) keeps a list of its clients, the controls that
// implement IStyleableControl and name it as their CustomStyle.  Whenever one
// of its settings changes it tells every client which part changed, by an
// element index (0x1xx body, 0x2xx header, 0x3xx items, 0x4xx group, 0x5xx
// animation; 0 = reapply everything; -1 = the style is going away).  Clients
// then read the new values through the getters below.
//
// References in both directions are plain: a style never frees its clients
// and a client never frees a style it does not own.
#pragma once

#include <string>

#include "vcl/classes/Component.h"
#include "vcl/rtl/Lists.h"

inline constexpr const char* IID_IStyleableControl = "{78A73463-1A2E-4380-9A22-961AFDE42232}";
inline constexpr const char* IID_IStyleSettingsControl = "{C7099375-EC3F-47C0-873B-1BACA847FFA3}";

// The element index that reapplies every element of the current style.
inline constexpr int kStyleElementAll = 0;
// The element index a style sends while it is being destroyed.
inline constexpr int kStyleElementDestroying = -1;

// A control that takes its look from a style.
class IStyleableControl {
public:
  // The style in use changed in the part named by Index (see above).
  virtual void StyledElementChanged(int Index) = 0;

protected:
  ~IStyleableControl() = default;
};

// What a style offers its clients.
class IStyleSettingsControl {
public:
  virtual void RegisterClient(IStyleableControl* Client) = 0;
  virtual void UnRegisterClient(IStyleableControl* Client) = 0;
  // An ordinal, colour or Boolean value of an element.
  virtual int GetOrdinaryStyleElement(int Index) = 0;
  // A font, picture or settings object of an element.
  virtual TObject* GetObjectStyleElement(int Index) = 0;
  virtual std::string GetStringStyleElement(int Index) = 0;
  // Reloads data that depends on the system (theme pictures).
  virtual int UpdateStyleData(int Index) = 0;

protected:
  ~IStyleSettingsControl() = default;
};

// The base of every style component: the client registry and empty
// answers for every element.
class TKxComponentStyle : public TComponent, public IStyleSettingsControl {
  KX_CLASS(TKxComponentStyle, TComponent)
public:
  explicit TKxComponentStyle(TComponent* AOwner);

  // Ignored while the style is being destroyed; a client already in the
  // list is not added again.
  void RegisterClient(IStyleableControl* Client) override;
  // A client that is not registered is ignored.
  void UnRegisterClient(IStyleableControl* Client) override;
  bool IsClient(IStyleableControl* Client) const;
  int ClientCount() const { return Clients->Count(); }

  // Tells every client, then fires OnChange; nothing at all without
  // clients.  Clients are walked over a copy taken first, and a client that
  // left the list meanwhile is skipped, so clients may unregister
  // themselves or each other while they hear.  An exception of a client is
  // swallowed and the next client still hears.
  virtual void Changed(int Index);
  // True unless the style is being destroyed.
  virtual bool StyleEnabled();
  // -1, nil and empty: the base style supplies no element.
  int GetOrdinaryStyleElement(int Index) override;
  TObject* GetObjectStyleElement(int Index) override;
  std::string GetStringStyleElement(int Index) override;
  virtual bool StyledElementEnabled(int Index);
  // Nothing to reload here; -1.
  int UpdateStyleData(int Index) override;

  // Marks the style as destroying and tells every client (-1) while the
  // whole style still works, so each lets go before anything is freed.
  void BeforeDestruction() override;

  // Fired after each notification of the clients.
  TNotifyEvent OnChange;

  // The registered clients (raw IStyleableControl pointers), owned list.
  TList* Clients;

protected:
  ~TKxComponentStyle() override;

private:
  bool FFarewellSent = false;
};
