// Form files: TReader reads the text form format into components, TWriter
// writes a component tree in it.  See FormText.h for the format itself.
//
// Reading creates the components by registered class (or reuses the ones
// that exist already), sets csLoading and csReading on each, applies the
// properties, fixes up component references and events once the whole
// tree is read, and then calls Loaded on every component read, in reading
// order.  Any error raises EReadError with the line, the column and the
// offending text; the components made for a failed read are freed.
//
// Writing writes every published property that differs from its default
// and whose stored rule allows it, sub-objects as dotted names, then what
// DefineProperties adds, then the children that GetChildren names.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vcl/classes/Component.h"
#include "vcl/classes/FormText.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"

class TReader;
class TWriter;
class TPropInfo;
class TCollection;

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

// What DefineProperties sees: the reader or the writer.
class TFiler : public TObject {
  KX_CLASS(TFiler, TObject)
public:
  // A property under Name that the class reads and writes itself with the
  // filer's Read.../Write... calls.  Written only when HasData.
  virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                              const TWriterProc& WriteData, bool HasData) = 0;
  // Binary data under Name, written as { hex }.  Written only when HasData.
  virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                    const TStreamProc& WriteData, bool HasData) = 0;

  // The component the form file describes.
  TComponent* Root() const { return root_; }
  // The root that names resolve against (an inline frame inside a form).
  TComponent* LookupRoot() const { return lookupRoot_; }
  // Form inheritance is not streamed: there is never an ancestor.
  TPersistent* Ancestor() const { return nullptr; }

protected:
  ~TFiler() override = default;

  TComponent* root_ = nullptr;
  TComponent* lookupRoot_ = nullptr;
};

// Finds a root component by name for references such as Form2.Button1
// (the screen registers its forms); null when unknown.
using TFindGlobalComponent = std::function<TComponent*(const std::string& Name)>;
void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc);
TComponent* FindGlobalComponent(const std::string& Name);
// Resolves "Button1", "Frame1.Button1" or "Form2.Button1" from Root.
TComponent* FindNestedComponent(TComponent* Root, const std::string& NamePath);

// What a read may accept beyond the rules above, for programs that show
// form files written for other programs (whose form classes and handlers
// they do not have).
struct TReadOptions {
  // Asked for an event whose handler the root has not registered: returns
  // the handler to bind (TPropInfo::MakeEventHandler makes one of the
  // event's type), or an empty any for the usual "not found" error.
  std::function<std::any(TPersistent* Instance, const TPropInfo* Event, const std::string& HandlerName)>
      FindHandler;
  // A given root stands for whatever class the file names for it.
  bool AnyRootClass = false;
  // Asked for a class nobody registered: a registered class to make in its
  // place, or null for the usual "not found" error.  The properties such a
  // stand-in lacks are passed to SkippedProperty and left unread.
  std::function<TClass(const std::string& ClassName)> StandInClass;
  std::function<void(TComponent* StandIn, const std::string& ClassName, const std::string& PropertyName)>
      SkippedProperty;
};

class TReader : public TFiler {
  KX_CLASS(TReader, TFiler)
public:
  explicit TReader(std::string Text);
  // Reads the stream from its position to its end.
  explicit TReader(TStream* Stream);

  // Reads the form into Root, or into a new component of the class the
  // file names (made with Owner) when Root is null.  Returns the root.
  TComponent* ReadRootComponent(TComponent* Root, TComponent* Owner = nullptr);
  void SetOptions(TReadOptions Options) { options_ = std::move(Options); }

  // Called by TComponent::ReadState: applies the properties of the object
  // being read to Instance, then reads its children.
  void ReadData(TComponent* Instance);
  // The component whose children are being read, and their owner.
  TComponent* Parent() const { return parent_; }
  TComponent* Owner() const { return owner_; }

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

  // For DefineProperty readers: take the next value.  Each raises EReadError
  // when the value has another type.
  std::int64_t ReadInteger();
  double ReadFloat();
  std::string ReadString();
  std::string ReadIdent();
  bool ReadBoolean();
  void ReadListBegin();
  void ReadListEnd();
  bool EndOfList();
  // The kind of the next value.
  TFormValue::TKind NextValue();

protected:
  ~TReader() override;

private:
  struct TFixup;
  struct TCursor {
    const std::vector<TFormValue>* values;
    size_t next;
  };

  void ReadComponentNode(const TFormObject& node);
  TComponent* MakeComponent(const TFormObject& node, TComponent* owner);
  void ReadProperty(TPersistent* instance, const TFormProperty& property);
  void ReadPropValue(TPersistent* instance, const TPropInfo* info, const TFormValue& value,
                     const TFormProperty& property);
  void ReadCollection(TCollection* collection, const TFormValue& value);
  // component: the one whose property this is (instance may be its sub-object).
  void ReadDefinedProperty(TPersistent* instance, const std::string& name, const TFormProperty& property,
                           TPersistent* component);
  void DoFixups();
  void CallLoaded();
  void Abandon(TComponent* createdRoot);
  const TFormValue& TakeValue();
  [[noreturn]] void ErrorAt(const std::string& message, int line, int column, const std::string& text);
  [[noreturn]] void ValueError(const std::string& message, const TFormValue& value);
  // True when instance is a stand-in, after reporting the property skipped.
  bool SkipForStandIn(TPersistent* instance, const TFormProperty& property);

  std::string text_;
  const TFormObject* node_ = nullptr;
  TComponent* parent_ = nullptr;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> created_;
  std::vector<TComponent*> loaded_;
  std::vector<TFixup> fixups_;
  // DefineProperties lookup: the name asked for and whether it was found.
  std::string definedName_;
  const TFormProperty* definedProperty_ = nullptr;
  bool definedFound_ = false;
  std::vector<TCursor> cursors_;
  TReadOptions options_;
  // Components made by StandInClass, with the class the file names.
  std::vector<std::pair<TComponent*, std::string>> standIns_;
};

class TWriter : public TFiler {
  KX_CLASS(TWriter, TFiler)
public:
  TWriter() = default;

  // Writes Root and everything GetChildren names below it.
  void WriteRootComponent(TComponent* Root);
  void WriteDescendent(TComponent* Root, TComponent* Ancestor) { WriteRootComponent(Root); }
  const std::string& Text() const { return text_; }

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

  // For DefineProperty writers: add one value.
  void WriteInteger(std::int64_t Value);
  void WriteFloat(double Value);
  void WriteString(const std::string& Value);
  void WriteIdent(const std::string& Value);
  void WriteBoolean(bool Value);
  void WriteListBegin();
  void WriteListEnd();

protected:
  ~TWriter() override = default;

private:
  TFormObject WriteComponentNode(TComponent* component);
  void WriteProperties(TPersistent* instance, const std::string& prefix, std::vector<TFormProperty>& out);
  bool WritePropValue(TPersistent* instance, const TPropInfo* info, TFormValue& value);
  std::string ReferenceName(TComponent* component) const;
  void AddValue(TFormValue value);

  std::string text_;
  std::vector<TFormProperty>* properties_ = nullptr;
  std::string prefix_;
  // Values written by a DefineProperty writer, lists nesting.
  std::vector<std::vector<TFormValue>*> captures_;
};

// Reads a form file into Instance (or a new component of the named class
// when Instance is null, made with Owner); returns the root.
TComponent* ReadComponent(TStream* Stream, TComponent* Instance, TComponent* Owner = nullptr);
TComponent* ReadComponentFromString(const std::string& Text, TComponent* Instance = nullptr,
                                    TComponent* Owner = nullptr, const TReadOptions& Options = {});
TComponent* ReadComponentFile(const std::string& FileName, TComponent* Instance, TComponent* Owner = nullptr);
// Writes Instance as a form file.
void WriteComponent(TStream* Stream, TComponent* Instance);
std::string WriteComponentToString(TComponent* Instance);
void WriteComponentFile(const std::string& FileName, TComponent* Instance);
