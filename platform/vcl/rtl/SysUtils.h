// Run-time library: exceptions, string and number helpers.
#pragma once

#include <stdexcept>
#include <string>

// The framework's exception base.  Message is UTF-8.
class Exception : public std::exception {
public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }
  // The class name as the framework reports it ("EListError").
  virtual const char* ClassName() const noexcept { return "Exception"; }

private:
  std::string message_;
};

#define KX_DECLARE_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                              \
  public:                                                                 \
    using Base::Base;                                                     \
    const char* ClassName() const noexcept override { return #Name; }     \
  }

KX_DECLARE_EXCEPTION(EListError, Exception);
KX_DECLARE_EXCEPTION(EStringListError, Exception);
KX_DECLARE_EXCEPTION(EConvertError, Exception);
KX_DECLARE_EXCEPTION(EInvalidCast, Exception);
KX_DECLARE_EXCEPTION(EInvalidOperation, Exception);
KX_DECLARE_EXCEPTION(EOutOfResources, Exception);
KX_DECLARE_EXCEPTION(EResNotFound, Exception);
KX_DECLARE_EXCEPTION(EFilerError, Exception);
KX_DECLARE_EXCEPTION(EReadError, EFilerError);
KX_DECLARE_EXCEPTION(EWriteError, EFilerError);
KX_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
KX_DECLARE_EXCEPTION(EStreamError, Exception);
KX_DECLARE_EXCEPTION(EFOpenError, EStreamError);
KX_DECLARE_EXCEPTION(EFCreateError, EStreamError);
KX_DECLARE_EXCEPTION(EComponentError, Exception);
KX_DECLARE_EXCEPTION(EInOutError, Exception);
KX_DECLARE_EXCEPTION(EIntError, Exception);
KX_DECLARE_EXCEPTION(EDivByZero, EIntError);
KX_DECLARE_EXCEPTION(ERangeError, EIntError);
KX_DECLARE_EXCEPTION(EMathError, Exception);
KX_DECLARE_EXCEPTION(EInvalidPointer, Exception);
KX_DECLARE_EXCEPTION(EOSError, Exception);
KX_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
KX_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);

#include "vcl/rtl/System.h"

// "as": raises EInvalidCast "Invalid class typecast" when the object is not
// of the class; nullptr stays nullptr.
template <class T>
T* ObjectAs(TObject* object) {
  if (!object) return nullptr;
  if (!object->InheritsFrom(T::StaticClass())) throw EInvalidCast("Invalid class typecast");
  return static_cast<T*>(object);
}
