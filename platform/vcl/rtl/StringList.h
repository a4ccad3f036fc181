// TStrings, the abstract list of strings with associated objects, and
// TStringList, its stored, optionally sorted implementation.
//
// Objects are not owned.  Text is lines ended by LineBreak ("\n" by default);
// setting Text accepts "\r\n", "\n" and "\r" alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/rtl/System.h"

class TStream;

// The class TStrings builds on: persistent, so that string lists are
// assignable properties of components and stream with them.
using TStringsAncestor = TPersistent;

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TStringsAncestor {
  KX_CLASS(TStrings, TStringsAncestor)
public:
  ~TStrings() override = default;

  // ---- What a descendant stores ----
  virtual int Count() const = 0;
  virtual std::string Get(int Index) const = 0;
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  // Lists without objects keep these defaults (nullptr; ignored).
  virtual TObject* GetObject(int Index) const { return nullptr; }
  virtual void PutObject(int Index, TObject* AObject) {}
  // Replaces the string, keeping the object.
  virtual void Put(int Index, const std::string& S);

  // ---- Adding and moving ----
  // Returns the index of the new (or, for a sorted list, existing) string.
  virtual int Add(const std::string& S);
  virtual int AddObject(const std::string& S, TObject* AObject);
  virtual void InsertObject(int Index, const std::string& S, TObject* AObject);
  void Append(const std::string& S) { Add(S); }
  virtual void AddStrings(const TStrings* Strings);
  // Copies strings, objects and the text settings of another TStrings;
  // other sources go to the inherited Assign (AssignTo, else
  // EConvertError "Cannot assign a %s to a %s").
  void Assign(TPersistent* Source) override;
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);

  // ---- Finding ----
  virtual int IndexOf(const std::string& S) const;
  int IndexOfName(const std::string& Name) const;
  int IndexOfObject(TObject* AObject) const;
  // Same count and the same strings in the same order (case-sensitive).
  bool Equals(const TStrings* Strings) const;

  // ---- Indexed access ----
  std::string Strings(int Index) const { return Get(Index); }
  std::string operator[](int Index) const { return Get(Index); }
  TObject* Objects(int Index) const { return GetObject(Index); }
  void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

  // ---- Name=value pairs ----
  // The part before the first NameValueSeparator; empty when there is none.
  std::string Names(int Index) const;
  std::string Values(const std::string& Name) const;
  // An empty Value deletes the pair; a new name is added.
  virtual void SetValues(const std::string& Name, const std::string& Value);
  std::string ValueFromIndex(int Index) const;
  void SetValueFromIndex(int Index, const std::string& Value);

  // ---- Text forms ----
  std::string Text() const;
  virtual void SetText(const std::string& Value);
  // Delimited by ',' and quoted with '"' whatever Delimiter and QuoteChar are.
  std::string CommaText() const;
  void SetCommaText(const std::string& Value);
  // Items that hold blanks, control characters, the delimiter or the quote
  // are quoted (and empty ones when the delimiter is itself a blank).  On
  // reading, blanks also separate items unless StrictDelimiter is set.
  std::string DelimitedText() const;
  void SetDelimitedText(const std::string& Value);

  char Delimiter() const { return delimiter_; }
  void SetDelimiter(char Value) { delimiter_ = Value; }
  char QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(char Value) { quoteChar_ = Value; }
  char NameValueSeparator() const { return nameValueSeparator_; }
  void SetNameValueSeparator(char Value) { nameValueSeparator_ = Value; }
  bool StrictDelimiter() const { return strictDelimiter_; }
  void SetStrictDelimiter(bool Value) { strictDelimiter_ = Value; }
  const std::string& LineBreak() const { return lineBreak_; }
  void SetLineBreak(const std::string& Value) { lineBreak_ = Value; }

  // ---- Files and streams (UTF-8; a leading byte-order mark is skipped) ----
  virtual void LoadFromFile(const std::string& FileName);
  virtual void LoadFromStream(TStream* Stream);
  virtual void SaveToFile(const std::string& FileName) const;
  virtual void SaveToStream(TStream* Stream) const;

  // ---- Batching changes ----
  // Nested; the outermost pair tells the descendant through SetUpdateState.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

protected:
  virtual void SetUpdateState(bool Updating) {}
  // How the list compares strings for IndexOf, IndexOfName and sorting.
  virtual int CompareStrings(const std::string& S1, const std::string& S2) const;
  // Raises EStringListError with Msg formatted with Data.
  [[noreturn]] static void Error(const char* Msg, int Data);

private:
  std::string DelimitedTextWith(char Delimiter, char Quote, bool Strict) const;
  void SetDelimitedTextWith(const std::string& Value, char Delimiter, char Quote, bool Strict);

  int updateCount_ = 0;
  char delimiter_ = ',';
  char quoteChar_ = '"';
  char nameValueSeparator_ = '=';
  bool strictDelimiter_ = false;
  std::string lineBreak_ = "\n";
};

class TStringList;
// <0, 0, >0 as the string at Index1 sorts before, with or after Index2.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
  KX_CLASS(TStringList, TStrings)
public:
  TStringList() = default;
  ~TStringList() override = default;

  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int Index) const override;
  TObject* GetObject(int Index) const override;
  // Put raises EStringListError "Operation not allowed on sorted list" on a
  // sorted list, as Insert does.
  void Put(int Index, const std::string& S) override;
  void PutObject(int Index, TObject* AObject) override;
  void Insert(int Index, const std::string& S) override;
  void InsertObject(int Index, const std::string& S, TObject* AObject) override;
  void Delete(int Index) override;
  void Clear() override;
  void Exchange(int Index1, int Index2) override;

  // Sorted lists place the string by order and apply Duplicates.
  int Add(const std::string& S) override;
  int AddObject(const std::string& S, TObject* AObject) override;
  void SetValues(const std::string& Name, const std::string& Value) override;

  int IndexOf(const std::string& S) const override;
  // Binary search of a sorted list: true when found (Index is then the first
  // equal string), otherwise Index is where S would be inserted.
  bool Find(const std::string& S, int& Index) const;

  // Both are stable and do nothing on a list that is Sorted.
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
  bool CaseSensitive() const { return caseSensitive_; }
  // Re-sorts a sorted list under the new comparison.
  void SetCaseSensitive(bool Value);

  // Fire around each change, or once around an outermost
  // BeginUpdate/EndUpdate: OnChanging at its start, OnChange at its end.
  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent Value) { onChange_ = std::move(Value); }
  const TNotifyEvent& OnChanging() const { return onChanging_; }
  void SetOnChanging(TNotifyEvent Value) { onChanging_ = std::move(Value); }

protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const std::string& S1, const std::string& S2) const override;
  // Inserts without the sorted-list check.
  virtual void InsertItem(int Index, const std::string& S, TObject* AObject);

private:
  struct Item {
    std::string text;
    TObject* object = nullptr;
  };
  void CheckIndex(int Index) const;
  void SortBy(const std::function<int(int, int)>& Compare);

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
  TNotifyEvent onChange_;
  TNotifyEvent onChanging_;
};
